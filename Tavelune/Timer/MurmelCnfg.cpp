/*
 * Converts sound settings to and from JSON and extends a partial list to the whole catalogue.
 */
#include "Tavelune/Timer/MurmelCnfg.h"

#include "Tavelune/Timer/CodedEnumJson.h"

#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

QJsonValue toJson(Murmel value)
{
    return codedEnumToJson(value);
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, Murmel &out)
{
    return codedEnumFromJson(json, allMurmels, "Murmel"_L1, out);
}

std::vector<MurmelCnfg> MurmelCnfg::completeList(const std::vector<MurmelCnfg> &configs)
{
    std::vector<MurmelCnfg> complete;
    complete.reserve(allMurmels.size());
    for (const Murmel murmel : allMurmels) {
        // The first match wins and later duplicates are lost. Given rain at 0.7 and again at 0.2,
        // the result has 16 entries: rain at 0.7 and the other 15 off at 0.4.
        const auto found = std::ranges::find(configs, murmel, &MurmelCnfg::murmel);
        complete.push_back(found != configs.end() ? MurmelCnfg { murmel, found->volume, found->disabled }
                                                  : MurmelCnfg { murmel, 0.4f, true });
    }
    return complete;
}

size_t qHash(const MurmelCnfg &config, size_t seed) noexcept
{
    // Covers the same three fields as the defaulted operator==, so equal settings hash alike. A
    // field left out of the comparison must stay out of the hash.
    return qHashMulti(seed, int(config.murmel), config.volume, config.disabled);
}

QJsonValue toJson(const MurmelCnfg &value)
{
    Vodoziriru::KeyedEncoder encoder;
    encoder.encode(u"disabled", value.disabled);
    encoder.encode(u"murmel", value.murmel);
    encoder.encode(u"volume", value.volume);
    return std::move(encoder).object();
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, MurmelCnfg &out)
{
    Vodoziriru::Result<Vodoziriru::KeyedDecoder> decoder = Vodoziriru::keyedDecoder(json);
    if (!decoder)
        return std::unexpected(std::move(decoder.error()));
    // Decoded into a local value, so a failure in any field leaves `out` untouched. The first
    // field that fails gives the error, and the ones after it are not read.
    MurmelCnfg value;
    if (auto r = decoder->decode(u"murmel", value.murmel); !r)
        return r;
    if (auto r = decoder->decode(u"volume", value.volume); !r)
        return r;
    if (auto r = decoder->decode(u"disabled", value.disabled); !r)
        return r;
    out = value;
    return {};
}

} // namespace Tavelune
