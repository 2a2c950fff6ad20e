// The TS-590S (021) and TS-590SG (023): one command reference serves both.
#include "radio/profile_family.h"
#include "radio/profile_tables.h"

namespace pelora {

const RadioProfile kTs590SProfile = ts590::profile(21, "TS-590S");
const RadioProfile kTs590SGProfile = ts590::profile(23, "TS-590SG");

}  // namespace pelora
