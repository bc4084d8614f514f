#pragma once
// What the CSV and the .xlsx readers share about the cells they give: blanks as a designer types
// them (ASCII, the no-break space, the ideographic space of a Chinese input method), and which
// rows count as blank.

#include <string>
#include <string_view>
#include <vector>

namespace sp::site {

// The text without blanks at either end.
std::string_view trimmedCell(std::string_view text);

// A row whose every cell is blank; such rows are dropped, as blank lines are.
bool blankRow(const std::vector<std::string>& cells);

// The shortest text that reads back as the number `text` holds ("12.500000" → "12.5", "1E-3" →
// "0.001"), without an exponent for the sizes a site has; the text itself when it is not a number.
std::string shortestNumberText(std::string_view text);

} // namespace sp::site
