#pragma once
// tqTrack: the keyframes of one 3D Studio object node and its last evaluated world place.
#include "TQLIB/List"
#include "TQLIB/foundation/TQVEC.h"

#include <cstdint>

class tqMesh;

class tqTrack {
public:
    struct PosTrack {
        int32_t frame;
        TQVEC3 position;
    };
    struct RotTrack {
        int32_t frame;
        TQQUAT rotation;  // absolute: the file's relative rotations accumulated
    };
    struct ScaleTrack {
        int32_t frame;
        TQVEC3 scale;
    };

    tqTrack* parent = nullptr;  // not owned
    tqMesh* mesh = nullptr;     // not owned
    TQVEC3 pivot;
    TQVEC3 restTranslation;
    TQVEC3 worldPosition;
    TQQUAT worldRotation;
    int evaluated = 0;
    uint16_t posFlags = 0;
    uint16_t rotFlags = 0;
    uint16_t scaleFlags = 0;
    tq::List<PosTrack> posKeys;
    tq::List<RotTrack> rotKeys;
    tq::List<ScaleTrack> scaleKeys;

    tqTrack();
    tqTrack(const tqTrack&) = delete;
    tqTrack& operator=(const tqTrack&) = delete;

    // Interpolates the keys at frame t; an output for which there are no keys is left alone.
    void Evaluate(float t, TQVEC3& position, TQQUAT& rotation) const;
};
