// A list screen over a file of fixed-size records whose record 0 is a blank
// placeholder: sixteen records at a time in a frame, a light bar over the row
// numbers, scrolling by line and by page, and the commands Edit (Enter),
// Insert (I or Ins), Delete (D or Del) and Go to (G). The list knows nothing
// of what its records hold.
//
// How to use it:
//   1. Describe the list once, in a RecordList: the texts exactly as they are
//      to appear, and plain functions over the file and over the one record
//      buffer of its kind (Read puts record p into the buffer, Write puts the
//      buffer at p, Blank and Renumber set the buffer's own number field,
//      Edit opens the record form on the buffer and says whether it was
//      saved, MergeWithFile makes the saved buffer what the file holds now
//      with the form's changes on top, RowText gives one row).
//   2. Call RunRecordList(list) to run the screen. It starts on the first page
//      with row 1 highlighted (ListTop 0, ListRow 1) and returns after Esc,
//      with the screen beneath it restored.
//   3. DrawRecordRows(list) redraws the sixteen rows from ListTop; a list's own
//      commands call it after moving ListTop and ListRow.
//   4. Give it a Stamp of its file, and it follows what the game changes
//      while the SYSOP looks at it.
//   5. Commands of one list only (letters the shared steps leave alone) go
//      into ExtraCommands. It runs after the shared command steps with LastKey
//      (upper-cased) and ExtendedKey as they left them, and acts only on its
//      own plain letters.
// Positions are 32-bit throughout; the number of records N counts without
// the placeholder and never grows past MostRecords. A failed write, truncation or record read of Edit, Insert
// or Delete is reported in an error box naming FileName; so is a file that
// was replaced or removed, before anything is written to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace console {

// Records on one page of a list.
constexpr int ListPageRows = 16;

// Scroll position and highlighted row, shared by every list screen; the
// highlighted record is ListTop + ListRow.
inline std::int32_t ListTop = 0;
inline std::uint8_t ListRow = 1;

// What removing a record came to; see RecordList::Remove.
struct RecordRemoval {
    int error = 0;               // the first failure, or 0
    bool failedReading = false;  // that failure was a read (else a write or the cut)
    bool fileAsBefore = true;    // after a failure: the file is as it was
    bool mayBeDamaged = false;   // after a failure: a record may be torn, for the next start to mend
};

struct RecordList {
    std::string_view Title;           // in the frame's top line, left
    std::string_view LegendLine1;     // row 20, after a blank and the two arrows
    std::string_view LegendLine2;     // row 21
    std::string_view Header;          // row 3
    std::string_view DeleteQuestion;  // asked in the confirmation box
    std::string_view GotoLabel;       // in the go-to box
    std::string_view GotoHint;        // on the hint line while going to a number
    std::string_view FileName;        // the data file, as error boxes name it

    // The most records the file may hold (N); Insert and Enter on the first
    // blank row add none beyond it and show the two lines instead. A larger
    // file made elsewhere is listed and edited all the same.
    std::int32_t MostRecords;
    std::string_view FullLine1;
    std::string_view FullLine2;

    // The file: records including the placeholder, and removing the record
    // at position of count (moving each later one down and cutting the last).
    std::int32_t (*RecordCount)();
    RecordRemoval (*Remove)(std::int32_t position, std::int32_t count);
    // The file's name no longer leads to the file open (replaced or removed).
    bool (*FileReplaced)();

    // The record buffer; Read and Write return a DOS error number. A failed
    // Write leaves the record as it was unless WriteDamaged says otherwise.
    int (*Read)(std::int32_t position);
    int (*Write)(std::int32_t position);
    bool (*WriteDamaged)();
    void (*Blank)(std::int32_t number);     // the blank record, carrying its number
    void (*Renumber)(std::int32_t number);  // the record's own number field
    bool (*Edit)();                         // the record form on the buffer; true when saved
    // After a save of the record at position: the record read again, with the
    // fields the form changed taken from the buffer, left in the buffer.
    int (*MergeWithFile)(std::int32_t position);

    // The row of position p (reading it into the buffer), written from column
    // 5 of its screen row; count is the number of records N. A row too wide
    // for the list gives up blanks to stay inside the frame, and is cut only
    // when it has none to spare.
    std::string (*RowText)(std::int32_t position, std::int32_t count);

    void (*ExtraCommands)() = nullptr;

    // What tells whether someone (the game) wrote to the file. While the
    // list waits for a key it asks once a second, and when the stamp has
    // changed it reads its count and the rows on the screen again; the bar
    // stays on its record, or on the last one if the list grew shorter under
    // it. Without it the list shows the file as it read it.
    platform::FileStamp (*Stamp)() = nullptr;
};

void RunRecordList(const RecordList& list);
void DrawRecordRows(const RecordList& list);
// N: records without the placeholder, never below 0.
std::int32_t ListedRecords(const RecordList& list);

}  // namespace console
