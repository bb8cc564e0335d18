// divchain's point list formats (see PointList.h).
#include "app/divchain/PointList.h"

#include "app/divchain/DivchainTexts.h"
#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"

namespace divchain {
namespace {

/// Appends a field of RealStr or IntStr (ASCII) to the bytes.
void AppendField(std::string& out, std::u16string_view field) {
  for (const char16_t c : field) {
    if (c >= 0x80) {
      out += platform::EncodeUtf8(field);  // never from numbers; kept whole
      return;
    }
  }
  for (const char16_t c : field) out.push_back(static_cast<char>(c));
}

/// The direction in degrees as the point list writes it: 0 <= a < 360 in
/// the text too (an angle a hair below 360 would print as "360").
std::u16string AngleText(double angle) {
  std::u16string text = RealStr(angle);
  return text == u"360" ? std::u16string(u"0") : text;
}

void AppendCsvRow(std::string& out, const ListRow& row) {
  AppendField(out, IntStr(static_cast<std::int32_t>(row.number)));
  out.push_back(',');
  AppendField(out, RealStr(row.xy.x));
  out.push_back(',');
  AppendField(out, RealStr(row.xy.y));
  out.push_back(',');
  AppendField(out, RealStr(row.station));
  out.push_back(',');
  AppendField(out, AngleText(row.at->angle));
  out.push_back(',');
  AppendField(out, RealStr(row.offset));
  out.push_back(',');
  AppendField(out, IntStr(row.chainNumber));
  out += "\r\n";
}

}  // namespace

// The mark makes spreadsheet programs read the list as UTF-8.
const PointListFormat kCsvList{divchain_texts::kCsvFile, platform::kUtf8Mark,
                               "no,x,y,station,angle,offset,chain\r\n",
                               AppendCsvRow};

std::vector<PointListTarget> ListTargets(const DivchainOptions& options) {
  std::vector<PointListTarget> targets;
  if (!options.csvFile.empty()) targets.push_back({&kCsvList, options.csvFile});
  return targets;
}

std::u16string ListText(const PointListFormat& format,
                        std::u16string_view what) {
  std::u16string text(format.fileName);
  text += what;
  return text;
}

}  // namespace divchain
