#include "data/question_shuffle.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/data_files.h"
#include "data/little_endian.h"
#include "data/record_identity.h"
#include "platform/dos_error.h"
#include "platform/durable_steps.h"

namespace data {

namespace {

using platform::DosOk;

// The journal is one entry, written over itself for every swap:
//   0  8 bytes  "SPKSWAP1"
//   8  4        position a (0 with b: no swap in progress)
//  12  4        position b; both written last, in one store (see Swap)
//  16  483      record a as it was
// 499  483      record b as it was
// 982  4        checksum of bytes 0..981, which a torn entry does not match
constexpr std::array<std::uint8_t, 8> Magic = {'S', 'P', 'K', 'S', 'W', 'A', 'P', '1'};
constexpr std::size_t PositionsOffset = 8;
constexpr std::size_t RecordAOffset = 16;
constexpr std::size_t RecordBOffset = RecordAOffset + QuestionRecordSize;
constexpr std::size_t ChecksumOffset = RecordBOffset + QuestionRecordSize;
constexpr std::size_t EntrySize = ChecksumOffset + 4;
static_assert(EntrySize == ShuffleJournalEntrySize);
using Entry = std::array<std::uint8_t, EntrySize>;

// Fletcher's checksum over the bytes as 16-bit words (the last one padded
// with a zero): cheap enough to be made for every pass of a long shuffle,
// and an entry torn between its old and new bytes does not match it.
// Taken a block of words at a time: within a block the sum of running sums
// is each word times the number of sums it is in, so the words need not wait
// for each other and the block's sums fit 32 bits.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t BlockWords = 32;
    const auto word = [bytes](std::size_t at) -> std::uint32_t { return bytes[at] | bytes[at + 1] << 8; };
    std::uint64_t sum = 0;
    std::uint64_t sumOfSums = 0;
    std::size_t at = 0;
    for (; at + 2 * BlockWords <= bytes.size(); at += 2 * BlockWords) {
        std::uint32_t blockSum = 0;
        std::uint32_t blockSumOfSums = 0;
        for (std::size_t k = 0; k < BlockWords; ++k) {
            blockSum += word(at + 2 * k);
            blockSumOfSums += static_cast<std::uint32_t>(BlockWords - k) * word(at + 2 * k);
        }
        sumOfSums += BlockWords * sum + blockSumOfSums;
        sum += blockSum;
    }
    for (; at + 2 <= bytes.size(); at += 2) {
        sum += word(at);
        sumOfSums += sum;
    }
    if (at < bytes.size()) {
        sum += bytes.back();
        sumOfSums += sum;
    }
    return static_cast<std::uint32_t>((sumOfSums % 65535) << 16 | (sum % 65535));
}

Entry MakeEntry(std::int32_t a, std::int32_t b, const QuestionBytes& recordA, const QuestionBytes& recordB) {
    Entry entry;  // every byte is set below
    std::copy(Magic.begin(), Magic.end(), entry.begin());
    StoreUint32(entry, 8, static_cast<std::uint32_t>(a));
    StoreUint32(entry, 12, static_cast<std::uint32_t>(b));
    std::copy(recordA.begin(), recordA.end(), entry.begin() + RecordAOffset);
    std::copy(recordB.begin(), recordB.end(), entry.begin() + RecordBOffset);
    StoreUint32(entry, ChecksumOffset, Checksum(std::span(entry).first(ChecksumOffset)));
    return entry;
}

struct Swap {
    std::int32_t a = 0;
    std::int32_t b = 0;
    QuestionBytes recordA{};
    QuestionBytes recordB{};
};

// What the journal's bytes hold, or the error number of a failed read.
struct EntryRead {
    int error = DosOk;
    bool noSwap = false;  // no swap was in progress
    bool whole = false;   // an entry this program wrote whole
};

EntryRead ReadEntry(platform::DosFile& journal, Swap& swap) {
    std::int64_t size = 0;
    Entry entry{};
    if (const int error = journal.Size(size)) return {error};
    // Killed before the shuffle's first entry was written: no swap began.
    if (size == 0) return {.noSwap = true};
    if (size != static_cast<std::int64_t>(EntrySize)) return {};
    if (const int error = journal.ReadAt(0, entry)) return {error};
    if (!std::equal(Magic.begin(), Magic.end(), entry.begin())) return {};
    swap.a = static_cast<std::int32_t>(LoadUint32(entry, PositionsOffset));
    swap.b = static_cast<std::int32_t>(LoadUint32(entry, PositionsOffset + 4));
    // No positions: between two swaps, or killed while the next entry was
    // being copied, before any record of its swap was written; then the
    // rest is part old, part new, and its checksum does not match.
    if (swap.a == 0 && swap.b == 0) return {.noSwap = true};
    if (LoadUint32(entry, ChecksumOffset) != Checksum(std::span(entry).first(ChecksumOffset))) return {};
    std::copy_n(entry.begin() + RecordAOffset, QuestionRecordSize, swap.recordA.begin());
    std::copy_n(entry.begin() + RecordBOffset, QuestionRecordSize, swap.recordB.begin());
    return {.whole = true};
}

QuestionBytes Renumbered(QuestionBytes record, std::int32_t position) {
    StoreUint16(record, 0, static_cast<std::uint16_t>(position));
    return record;
}

// The records at the swap's two positions, when one of its two questions
// stands at each.
bool Fits(const Swap& swap, QuestionBytes& atA, QuestionBytes& atB) {
    const std::int32_t count = QuestionCount();
    if (swap.a < 1 || swap.a > count || swap.b < 1 || swap.b > count) return false;
    if (QuestionBank.Read(swap.a, atA) != DosOk || QuestionBank.Read(swap.b, atB) != DosOk) return false;
    return (SameRecordWhateverThePlay(atA, swap.recordA) || SameRecordWhateverThePlay(atA, swap.recordB)) &&
           (SameRecordWhateverThePlay(atB, swap.recordB) || SameRecordWhateverThePlay(atB, swap.recordA));
}

// The question as it stands in the bank, where it still stands there, so
// that the counts the game added since the kill stay; else as the journal
// kept it.
const QuestionBytes& Latest(const QuestionBytes& question, const QuestionBytes& here, const QuestionBytes& there) {
    if (SameRecordWhateverThePlay(here, question)) return here;
    if (SameRecordWhateverThePlay(there, question)) return there;
    return question;
}

std::string JournalPath() { return std::string(ShuffleJournalName); }

RecoveryOutcome SetAside() {
    const int error = platform::RenameFile(JournalPath(), std::string(SetAsideJournalName));
    return {error == DosOk ? ShuffleRecovery::SetAside : ShuffleRecovery::Failed, error};
}

}  // namespace

int QuestionShuffle::Start() {
    neededAtStart_ = false;
    // An export or a check started meanwhile waits for the shuffle to end.
    if (!QuestionBank.LockForWork(platform::DosFile::WorkLock::Work, WaitForOtherWorkMilliseconds)) {
        return platform::DosAccessDenied;
    }
    if (const int error = journal_.CreatePrivate(JournalPath())) {
        QuestionBank.UnlockWork();
        return error;
    }
    // On the disk from the start, holding no swap, so that every entry
    // later goes over blocks the file has already.
    int error = journal_.WriteAt(0, MakeEntry(0, 0, {}, {}));
    if (error == DosOk) error = journal_.Sync();
    // Its name too, before the first record moves.
    if (error == DosOk) error = platform::SyncDirectoryOf(JournalPath());
    if (error == DosOk) error = journalEntry_.Map(journal_, EntrySize);
    if (error != DosOk) {
        journal_.Close();
        platform::RemoveFile(JournalPath());
        QuestionBank.UnlockWork();
    }
    return error;
}

SwapOutcome QuestionShuffle::Swap(std::int32_t a, std::int32_t b) {
    QuestionBytes recordA{};
    QuestionBytes recordB{};
    if (const int error = QuestionBank.Read(a, recordA)) return {error, true};
    if (const int error = QuestionBank.Read(b, recordB)) return {error, true};
    // Not synced: a kill leaves what was written readable, and a sync per
    // pass would make a long shuffle crawl. The positions go last, in one
    // store: a kill part way through the copy leaves none, before any record
    // was written, which reads as no swap in progress. Each record write goes
    // over bytes known already (the two records just read), so neither is
    // read again first.
    const Entry entry = MakeEntry(a, b, recordA, recordB);
    if (const int error = journalEntry_.WriteKeyed(0, entry, PositionsOffset)) return {error, true};

    if (const int error = QuestionBank.WriteOver(a, Renumbered(recordB, a), recordA)) {
        neededAtStart_ = neededAtStart_ || QuestionBank.LastWriteDamaged();
        return {error, !QuestionBank.LastWriteDamaged()};
    }
    if (const int error = QuestionBank.WriteOver(b, Renumbered(recordA, b), recordB)) {
        const bool bIntact = !QuestionBank.LastWriteDamaged();
        const bool aPutBack = QuestionBank.Write(a, recordA) == DosOk;
        if (!(aPutBack && bIntact)) neededAtStart_ = true;
        return {error, aPutBack && bIntact};
    }
    return {};
}

int QuestionShuffle::Finish() {
    if (!journal_.IsOpen()) return DosOk;
    journalEntry_.Unmap();
    journal_.Close();
    int error = DosOk;
    if (!neededAtStart_) {
        // The swaps reach the disk before the journal that guards them goes.
        error = QuestionBank.Sync();
        if (error == DosOk) platform::RemoveFile(JournalPath());
    }
    QuestionBank.UnlockWork();
    return error;
}

RecoveryOutcome RecoverInterruptedShuffle() {
    platform::DosFile journal;
    const int opened = journal.OpenReadOnlyWithoutLinks(JournalPath());
    if (opened == platform::DosFileNotFound) return {};
    // One this user may not open may be sound all the same: it waits,
    // untouched, for a start that can read it.
    if (opened != DosOk && platform::IsPlainFile(JournalPath())) return {ShuffleRecovery::Unreadable, opened};
    Swap swap;
    const EntryRead read = opened == DosOk ? ReadEntry(journal, swap) : EntryRead{};
    // One another user could have written is no record of this program's:
    // applied, it would let that user move questions at will.
    const bool own = journal.IsPrivate();
    journal.Close();
    if (read.error != DosOk) return {ShuffleRecovery::Unreadable, read.error};
    if (!own && opened == DosOk) return SetAside();
    if (read.noSwap) {
        platform::RemoveFile(JournalPath());
        return {};
    }
    QuestionBytes atA{};
    QuestionBytes atB{};
    if (!read.whole || !Fits(swap, atA, atB)) return SetAside();
    const QuestionBytes newA = Renumbered(Latest(swap.recordB, atA, atB), swap.a);
    const QuestionBytes newB = Renumbered(Latest(swap.recordA, atB, atA), swap.b);
    int error = QuestionBank.Write(swap.a, newA);
    if (error == DosOk) error = QuestionBank.Write(swap.b, newB);
    if (error == DosOk) error = QuestionBank.Sync();
    if (error != DosOk) return {ShuffleRecovery::Failed, error};
    platform::RemoveFile(JournalPath());
    return {ShuffleRecovery::SwapFinished, DosOk};
}

}  // namespace data
