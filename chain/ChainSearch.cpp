// The chain search.
#include "chain/ChainSearch.h"

namespace chain {

ChainSearchResult FindChain(TJGdata& JG, double tolerance) {
  (void)JG;
  (void)tolerance;
  return {};
}

}  // namespace chain
