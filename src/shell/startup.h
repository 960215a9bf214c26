// Start-up: the screen the program starts on, the two data files opened or
// created with their blank placeholder record, and the start values of the
// state that lives for the whole run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/record_file.h"

namespace shell {

// Region stack, toolkit defaults, random seed, title, background and a blank
// prompt row.
void PrepareScreen();

// Opens an existing file unchanged, whatever its length, or (when it does not
// exist) creates it holding only blankRecord. Any other failure shows the
// error box "Unable to open or create <shownName>" and gives false.
bool OpenDataFile(data::RecordFile& file, const std::string& name, std::span<const std::uint8_t> blankRecord,
                  std::string_view shownName);

// QUESTION.DAT, then PLAYERS.DAT; PLAYERS.DAT is not touched when QUESTION.DAT fails.
bool OpenDataFiles();

// Work a kill cut short: temporaries of the known files are removed, and a
// shuffle killed mid-swap has its swap finished (or its journal set aside)
// before the main menu, with a box that says so.
void RecoverInterruptedWork();

void SetStartValues();

}  // namespace shell
