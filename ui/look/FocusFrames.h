#pragma once

namespace solvantrix
{
/** Whether the interface shows keyboard-focus frames at all. Tab in the editor sets it, any mouse press
    in the editor clears it; painters draw a focus frame only while it is true. Message thread only. */
extern bool focusFramesVisible;
} // namespace solvantrix
