#pragma once
// The filter's operation on the whole text, as the editor's Apply leaves it
// in the pane with a fixed-pitch font, done on the lines as they stream by.

#include "ByteLines.h"
#include "FilterOptions.h"

class TInputText;

// Joins format=flowed soft breaks when asked, strips (all selected items),
// then re-flows with the Word Wrap or the Indentation panel's settings and
// removes double blank lines; without a re-flow the stripping is the whole
// operation. Reads the input as often as list detection needs (once more
// when a list is answered Yes) and writes each output line to standard
// output as soon as it is complete; the re-flow that keeps quote levels
// holds the run of prose it is re-flowing. Raises TFilterFailure when the
// input is refused or the output cannot be written.
void RunFilter(TInputText& input, const TFilterOptions& options);
