// The progress of a long command as one line on standard error that
// rewrites itself, shown only where a person watches (a terminal), so that a
// cron job's mail stays free of it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "data/question_text.h"

namespace commands {

class ProgressMeter {
public:
    ProgressMeter(std::ostream& out, bool shown, std::string title);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // The report to hand to the bulk work; does nothing when not shown.
    data::ProgressReport Report();
    // Clears the line, so that a message after it starts on a clean one.
    void Finish();

private:
    void Show(std::int64_t done, std::int64_t total);

    std::ostream& out_;
    bool shown_;
    std::string title_;
    int percent_ = -1;  // the percentage on the line now; -1 before the first
};

}  // namespace commands
