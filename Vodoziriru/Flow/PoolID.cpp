#include "Vodoziriru/Flow/PoolID.h"

#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Locks/UnfairLock.h"

#include <unordered_map>

namespace Vodoziriru::Flow {

std::shared_ptr<Pool> PoolID::pool() const
{
    // Never emptied, and never destroyed: shared pools outlive every user.
    static auto *lock = new UnfairLock;
    static auto *registry = new std::unordered_map<QString, std::shared_ptr<Pool>>;
    // Made under the lock, so one identifier yields exactly one pool.
    return lock->locked([&] {
        auto &slot = (*registry)[id];
        if (!slot)
            slot = Pool::create(Platform::DispatchQueue::global(Platform::QoS::normal));
        return slot;
    });
}

QJsonValue toJson(const PoolID &value)
{
    KeyedEncoder encoder;
    encoder.encode(u"id", value.id);
    return std::move(encoder).object();
}

Result<void> fromJson(const QJsonValue &json, PoolID &out)
{
    auto decoder = keyedDecoder(json);
    if (!decoder)
        return std::unexpected(decoder.error());
    return decoder->decode(u"id", out.id);
}

} // namespace Vodoziriru::Flow
