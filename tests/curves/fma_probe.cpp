// Compiled with fused multiply-add allowed, so that the check which keeps it
// out of the curve library has something to find.
double MultiplyAdd(double a, double b, double c) { return a * b + c; }
