// The history that stepping back reads: for every microinstruction carried
// out, the value of each part of the state it could have written, taken
// before it ran. Undoing one writes them all back; a part it left alone
// gets the value it has anyway. A ring of fixed-size entries: when it is
// full the oldest is dropped. Its memory is reserved at once but only
// touched as history grows.
#ifndef VESSA_JOURNAL_H
#define VESSA_JOURNAL_H

#include <cstddef>
#include <cstdint>
#include <memory>

struct MachineState;

class Journal {
public:
    struct Entry {
        std::uint16_t pcAndUflag;      // pc in bits 11-0, uflag in 15-12
        std::uint16_t reg;             // the port B register's value
        std::uint16_t regAndMflag;     // its number in bits 5-0, mflag in 9-6
        std::uint16_t q;
        std::uint16_t mar;             // memory[mar] is the word a store writes
        std::uint16_t ir;
        std::uint16_t memory;
        std::uint16_t counter;
        std::uint16_t stackDepth;
        std::uint16_t stackSlot;       // stack[stackDepth], which a call overwrites
    };

    explicit Journal(std::size_t capacity);

    // The newest entry, removed; the journal must not be empty.
    const Entry& Pop()
    {
        head_ = head_ == 0 ? capacity_ - 1 : head_ - 1;
        --count_;
        return entries_[head_];
    }

    // For a loop that keeps the position in registers while it runs:
    // the entries, where the next goes and how many there are.
    Entry* Entries() { return entries_.get(); }
    std::size_t Head() const { return head_; }
    void SetPosition(std::size_t head, std::size_t count)
    {
        head_ = head;
        count_ = count;
    }

    // The entry back entries before the newest (0: the newest); back must
    // be below Depth().
    const Entry& FromNewest(std::size_t back) const
    {
        const std::size_t index = head_ > back ? head_ - 1 - back : head_ + capacity_ - 1 - back;
        return entries_[index];
    }
    // Takes state back over the microinstruction entry was taken before;
    // entries go back newest first.
    static void Undo(const Entry& entry, MachineState& state);

    std::size_t Depth() const { return count_; }
    std::size_t Capacity() const { return capacity_; }
    void Clear() { head_ = count_ = 0; }

private:
    std::unique_ptr<Entry[]> entries_;
    std::size_t capacity_;
    std::size_t head_ = 0;   // where the next entry goes
    std::size_t count_ = 0;
};

#endif
