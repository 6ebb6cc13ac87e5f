#pragma once

#include "MoreUI/ZeqColorSampler/ZeqColorSampler.h"

#include "Vodoziriru/Flow/ObservableObject.h"

namespace MoreUI {

// The eyedropper button's model: the sampler it starts runs on.
class CPModel final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    explicit CPModel(ZeqColorSampler &cs = ZeqColorSampler::shared(), QObject *parent = nullptr)
        : ObservableObject(parent)
        , cs(cs)
    { }

    ZeqColorSampler &cs;
};

} // namespace MoreUI
