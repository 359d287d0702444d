#pragma once
// TJointLayers: which layer's x range and which layer's y range each of the 16 layers follows.
// Entry n of a table names the controlling layer; n itself means layer n is not joined. Joins
// are one level deep: a controlling layer is never itself controlled, and a layer that controls
// others cannot be joined.

#include <QString>
#include <array>
#include <functional>

class TJointLayers {
public:
    static constexpr int kLayers = 16;

    TJointLayers();

    // Controlling layer of layer n (1..16; other n give 0).
    int XControlledBy(int n) const { return Valid(n) ? fX[n - 1] : 0; }
    int YControlledBy(int n) const { return Valid(n) ? fY[n - 1] : 0; }
    // Joins layer n's x (y) range to layer d, or unjoins it with d = n. Raises EZOLRChartError
    // when d is out of range, d is itself joined, or other layers follow n; the table is then
    // unchanged. n outside 1..16 is ignored.
    void SetXControlledBy(int n, int d) { Join(fX, n, d); }
    void SetYControlledBy(int n, int d) { Join(fY, n, d); }

    // Copies both tables (entries outside 1..16 become unjoined) and fires the source's OnChange.
    void Assign(const TJointLayers& source);

    // After a join has been stored, before OnChange: layer n must take the controller's range.
    std::function<void(TJointLayers* Sender, int n)> OnJoined;
    std::function<void(TJointLayers* Sender)> OnChange;

#define ZOL_JOINT_LAYER(NN, N)                                                                     \
    int L##NN##xControlledBy() const {                                                             \
        return XControlledBy(N);                                                                   \
    }                                                                                              \
    void SetL##NN##xControlledBy(int d) {                                                          \
        SetXControlledBy(N, d);                                                                    \
    }                                                                                              \
    int L##NN##yControlledBy() const {                                                             \
        return YControlledBy(N);                                                                   \
    }                                                                                              \
    void SetL##NN##yControlledBy(int d) {                                                          \
        SetYControlledBy(N, d);                                                                    \
    }
    ZOL_JOINT_LAYER(01, 1)
    ZOL_JOINT_LAYER(02, 2)
    ZOL_JOINT_LAYER(03, 3)
    ZOL_JOINT_LAYER(04, 4)
    ZOL_JOINT_LAYER(05, 5)
    ZOL_JOINT_LAYER(06, 6)
    ZOL_JOINT_LAYER(07, 7)
    ZOL_JOINT_LAYER(08, 8)
    ZOL_JOINT_LAYER(09, 9)
    ZOL_JOINT_LAYER(10, 10)
    ZOL_JOINT_LAYER(11, 11)
    ZOL_JOINT_LAYER(12, 12)
    ZOL_JOINT_LAYER(13, 13)
    ZOL_JOINT_LAYER(14, 14)
    ZOL_JOINT_LAYER(15, 15)
    ZOL_JOINT_LAYER(16, 16)
#undef ZOL_JOINT_LAYER

private:
    static bool Valid(int n) {
        return n >= 1 && n <= kLayers;
    }
    void Join(std::array<int, kLayers>& table, int n, int d);

    std::array<int, kLayers> fX;
    std::array<int, kLayers> fY;
};
