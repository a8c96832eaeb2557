#pragma once
// The table of page object classes: the one place that sees every object family. The
// program, the tests and the benchmarks install it into the model's class factory
// before they read a page.

void InstallObjectClasses();
