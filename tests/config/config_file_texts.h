// SPARKIT.CFG as the configuration editor writes it, for the tests to
// compare files against.
#pragma once

#include <string>

namespace config_tests {

// The eleven lines after the values and the empty last line, as written.
inline const std::string ExplanatoryTail =
    "Line 1: BBS Name (Case Matters!  NorVale and Norvale are two different words!\r\n"
    "Line 2: Your (SYSOP's) name\r\n"
    "Line 3: Path and filename to ASCII player bulletin. If left blank, this game\r\n"
    "        will defualt to RANK.ASC\r\n"
    "Line 4: Path and filename to ANSI  player bulletin.  If left blank, this game\r\n"
    "        will defualt to RANK.ANS\r\n"
    "Line 5: Initialize Fossil Routines.  Y or N.  Use Y unless users experience line\r\n"
    "        garbage.\r\n"
    "Line 6: Time to allow user in this door.  0 = time left on the board\r\n"
    "Line 7: Reset the game at the end of the month?  Y resets the top players to 0\r\n"
    "for montly competition.\r\n"
    "\r\n";

inline const std::string DefaultFile =
    "NorVale University BBS\r\n"
    "Ilse Marrow\r\n"
    "C:\\BBS\\BULLET10.ASC\r\n"
    "C:\\BBS\\BULLET10.ANS\r\n"
    "Y\r\n"
    "0\r\n"
    "Y\r\n" +
    ExplanatoryTail;

}  // namespace config_tests
