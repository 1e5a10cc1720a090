#pragma once
// Whether two phone numbers are the same number, as the test network decides it.
#include <QString>

namespace zv {

/// True when both texts hold the same digits in the same order, whatever else they
/// hold ("+1 (555) 010-0" and "15550100"); digits of any script count by their value.
/// A text without digits equals nothing, not even itself. National and international
/// forms of one number ("07700 900123", "+44 7700 900123") differ.
bool SameDigits(const QString &first, const QString &second);

}  // namespace zv
