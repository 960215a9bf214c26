#include "commands/progress_meter.h"

#include <utility>

namespace commands {

namespace {

constexpr int BarCells = 40;

}  // namespace

ProgressMeter::ProgressMeter(std::ostream& out, bool shown, std::string title)
    : out_(out), shown_(shown), title_(std::move(title)) {}

ProgressMeter::~ProgressMeter() { Finish(); }

data::ProgressReport ProgressMeter::Report() {
    if (!shown_) return {};
    return [this](std::int64_t done, std::int64_t total) { Show(done, total); };
}

void ProgressMeter::Show(std::int64_t done, std::int64_t total) {
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    // Only a new percentage is drawn: a bank of thousands of questions
    // would otherwise write as many lines to the terminal.
    if (percent == percent_) return;
    percent_ = percent;
    const int filled = percent * BarCells / 100;
    out_ << '\r' << title_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(BarCells - filled), ' ') << "] " << percent << '%' << std::flush;
}

void ProgressMeter::Finish() {
    if (percent_ < 0) return;
    percent_ = -1;
    // Blanks over the line, then back to its start.
    out_ << '\r' << std::string(title_.size() + BarCells + 8, ' ') << '\r' << std::flush;
}

}  // namespace commands
