#pragma once

// The processor's access to the user wavetable. This first form accepts every table at once; the
// two-slot hand-over that protects a table the audio thread may still read comes with the user table.

#include "engine/wavetable/Wavetable.h"

#include <memory>

namespace solvantrix
{

class WavetableBank
{
public:
    // message thread; on acceptance the table is taken from the argument
    bool publishUserTable (std::unique_ptr<Wavetable>& table);

    const Wavetable* getUserTable() const noexcept { return userTable.get(); }

private:
    std::unique_ptr<Wavetable> userTable;
};

} // namespace solvantrix
