// Support for the tests of TJGdata: the output buffer as lines, tables of
// output command calls, and the attributes, text kinds and indicated points
// field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace jwwgaibu_test {

using Lines = std::vector<std::u16string>;

/// The lines of the output buffer.
inline Lines Sent(const TJGdata& g) {
  return Lines(g.t_Mem.begin(), g.t_Mem.begin() + g.t_MemN);
}

/// Output command calls on an object fresh from S_Init, and the lines they
/// leave in the buffer.
struct CommandCase {
  const char* name;
  std::function<void(TJGdata&)> calls;
  Lines expected;
};

inline void RunCases(const std::vector<CommandCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.S_Init();
    c.calls(g);
    EXPECT_EQ(Sent(g), c.expected);
  }
}

inline void ExpectAttr(const TJwwEntAttr& a, std::int32_t ipno,
                       std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                       std::int32_t ltp, std::int32_t wid, std::int32_t attr) {
  EXPECT_EQ(a.IPNo, ipno);
  EXPECT_EQ(a.LGrp, lgrp);
  EXPECT_EQ(a.Lay, lay);
  EXPECT_EQ(a.Col, col);
  EXPECT_EQ(a.Ltp, ltp);
  EXPECT_EQ(a.Wid, wid);
  EXPECT_EQ(a.Attr, attr);
}

/// The fields of a text kind and of an indicated point, to compare at once.
inline auto Fields(const TJwwMojisyu& m) {
  return std::tie(m.W, m.H, m.D, m.C);
}
inline auto Fields(const TJwwIndPoint& p) {
  return std::tie(p.flg, p.x, p.y, p.sta);
}

}  // namespace jwwgaibu_test
