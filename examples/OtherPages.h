#pragma once
// The pages of the tab "其它": an integral region and two mechanisms.

class TBuilder;

void BuildIntegralRegion(TBuilder& b);
void BuildPiston(TBuilder& b);
void BuildPendulum(TBuilder& b);
