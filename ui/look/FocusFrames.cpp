/*
 * Holds the shared switch for focus frames, off at start.
 */
#include "ui/look/FocusFrames.h"

namespace solvantrix
{
bool focusFramesVisible = false;
} // namespace solvantrix
