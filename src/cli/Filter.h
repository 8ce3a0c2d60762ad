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
// output as soon as it is complete. The re-flow that keeps quote levels
// instead holds a copy of the text and writes when it is done. Raises
// TFilterFailure when the input is refused or the output cannot be written.
void RunFilter(TInputText& input, const TFilterOptions& options);

// The indent prefix: the character depth times, then one space when pad is
// set and the repeated part is not empty.
QString FilterIndentPrefix(const QString& character, int depth, bool pad);
