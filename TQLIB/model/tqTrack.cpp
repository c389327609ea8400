#include "TQLIB/model/tqTrack.h"

tqTrack::tqTrack() : pivot(0, 0, 0), restTranslation(0, 0, 0), worldPosition(0, 0, 0) {}

namespace {

// The key before t, the last key from its frame on, or the blend of the pair around t.
// Frame differences are taken in integers, as the keys store them.
template <class Key, class Value, class Blend>
void Interpolate(const tq::List<Key>& keys, Value Key::*value, float t, Value& out, Blend blend)
{
    const int n = keys.num;
    for (int i = 0; i < n; ++i) {
        const Key& k = keys.element[i];
        const float f = static_cast<float>(k.frame);
        if (i == 0 && f > t) {
            out = k.*value;
            return;
        }
        if (i == n - 1) {
            if (f <= t)
                out = k.*value;
            return;
        }
        const Key& next = keys.element[i + 1];
        if (f <= t && t < static_cast<float>(next.frame)) {
            if (k.*value == next.*value) {
                out = k.*value;
            } else {
                const int64_t span = static_cast<int64_t>(next.frame) - k.frame;
                out = blend(k.*value, next.*value, (t - f) / static_cast<float>(span));
            }
            return;
        }
    }
}

} // namespace

void tqTrack::Evaluate(float t, TQVEC3& position, TQQUAT& rotation) const
{
    Interpolate(posKeys, &PosTrack::position, t, position,
                [](const TQVEC3& a, const TQVEC3& b, float s) { return a + (b - a) * s; });
    Interpolate(rotKeys, &RotTrack::rotation, t, rotation,
                [](const TQQUAT& a, const TQQUAT& b, float s) { return TQQUAT::Slerp(a, b, s); });
}
