#pragma once

namespace Tavelune {

// A feature the usage analytics notes once per day it is used.
enum class AnalyticsDayFeature { adjusted, restored, exported, imported };

} // namespace Tavelune
