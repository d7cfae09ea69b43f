#pragma once

// Heap allocations made by this program so far. Linking zv_benchsupport replaces the
// global allocation functions with counting ones, so a benchmark can show that its
// steady state allocates nothing: read the count before and after the measured work.
long long AllocationCount();
