#pragma once

namespace quertix {

// Closing, on a thread of its own, a descriptor that still holds a file just replaced. Its
// last close is when the system frees that file's blocks, which for a file of many megabytes
// takes longer than writing the new one; nothing the user saved depends on it, so the
// command does not wait for it. The new file is on the disk before this is asked.
void LiberarDespues(int fd);

// Waits until every close handed over so far is done (for tests that look at the disk).
void EsperarLiberaciones();

} // namespace quertix
