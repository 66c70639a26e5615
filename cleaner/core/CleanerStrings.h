#pragma once

#include <QString>

// The cleaner's string table: texts loaded by number (1001 to 1028).
namespace CleanerStrings {
// The text of id, or an empty text for an id the table lacks.
QString text(int id);
} // namespace CleanerStrings
