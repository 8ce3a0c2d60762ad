#pragma once
// How the editor's process takes memory for large blocks.

// Blocks of 128 KiB and more come straight from the system and go back to
// it when freed. glibc otherwise raises that threshold to the size of each
// such block freed (up to 32 MiB), after which blocks the size of the text
// (an operation's lines, the text an undo step removed) come from the heap
// and stay with the process after an Undo. Called once, at the start.
void ReturnLargeBlocksToSystem();
