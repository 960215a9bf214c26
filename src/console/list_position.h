// Scroll position and highlighted row shared by the two list screens; the
// highlighted record is ListTop + ListRow.
#pragma once

#include <cstdint>

namespace console {

inline std::int32_t ListTop = 0;
inline std::uint8_t ListRow = 1;

}  // namespace console
