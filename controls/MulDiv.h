#pragma once

// Returns number * numerator / denominator, with the product taken in 64 bits
// and the quotient rounded to the nearest integer, halves away from zero
// (5 / 2 gives 3, -5 / 2 gives -3).
//
// As the window system's function of this name does, it returns -1 when the
// denominator is 0 or the result does not fit in an int; a caller that can
// meet those cases cannot tell them from a true -1.
int MulDiv(int number, int numerator, int denominator);
