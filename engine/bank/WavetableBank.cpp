#include "engine/bank/WavetableBank.h"

namespace solvantrix
{

bool WavetableBank::publishUserTable (std::unique_ptr<Wavetable>& table)
{
    if (table == nullptr)
        return false;

    userTable = std::move (table);
    return true;
}

} // namespace solvantrix
