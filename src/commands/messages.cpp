/*
 * Flushes after each message, so none waits in the stream's buffer.
 */
#include "commands/messages.h"

namespace commands {

void Tell(std::ostream& errors, std::string_view text) { errors << "sparked: " << text << '\n' << std::flush; }

}  // namespace commands
