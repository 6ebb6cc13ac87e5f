#pragma once

#include <atomic>

namespace Tavelune {

// The switch for experimental behaviour. Fixed at creation: off. The two fields
// are independent; nothing keeps them in step.
class LabFeatures final
{
public:
    static LabFeatures &shared();

    bool isOn() const { return m_isOn.load(std::memory_order_relaxed); }
    void setIsOn(bool on) { m_isOn.store(on, std::memory_order_relaxed); }
    bool isOff() const { return m_isOff.load(std::memory_order_relaxed); }
    void setIsOff(bool off) { m_isOff.store(off, std::memory_order_relaxed); }

private:
    LabFeatures() = default;

    std::atomic<bool> m_isOn = false;
    std::atomic<bool> m_isOff = true;
};

} // namespace Tavelune
