// Standard input, output and error as the caller left them. One that a
// script closed (">&-") leaves its number free, and the next file opened
// would take it: messages meant for standard error would go into
// QUESTION.DAT. So each closed one gets its number taken at start, by
// /dev/null opened the wrong way round (for reading in place of an output,
// for writing in place of the input), so that using it still fails as
// using a closed one does.
#pragma once

namespace platform {

void HoldClosedStandardStreams();

}  // namespace platform
