// The controller's codes that the storage core hands to its callers as they are. No record is needed to name them.
#pragma once

#include <cstdint>

namespace wire {

/// The operating mode of a controller or of one connector. kUnknown stands for any code but the first three.
enum class OperatingMode : std::uint8_t { kRaid = 0, kHba = 1, kMixed = 2, kUnknown = 3 };

/// One mode, or one bit of a set of modes.
enum class PowerMode : std::uint8_t { kMinimum = 1, kBalanced = 2, kMaximum = 4 };

enum class LogicalDriveStatus : std::uint8_t {
    kOk = 0,
    kFailed = 1,
    kNotConfigured = 2,
    kInterimRecovery = 3,
    kReadyForRecovery = 4,
    kRecovering = 5,
    kWrongDriveReplaced = 6,
    kDriveBadlyConnected = 7,
    kOverheating = 8,
    kOverheated = 9,
    kExpanding = 10,
    kNotYetAvailable = 11,
    kQueuedForExpansion = 12,
    kScsiIdConflict = 13,
    kEjected = 14,
    kErasing = 15,
    kUnused = 16,
    kReadyForPredictiveSpareRebuild = 17,
    kRapidParityInitializing = 18,
    kRapidParityInitializationQueued = 19,
    kEncryptionKeyMissing = 20,
    kRejected = 21,
    kEncryptionMigrating = 22,
    kRekeying = 23,
    kEncryptedWhileEncryptionOff = 24,
    kEncodeRequested = 25,
    kRekeyRequested = 26,
    kNotSupported = 27,
    // The meaning of the last four is not published; they are named for the way they are treated.
    kNeedsAttention = 28,
    kNeedsAttentionToo = 29,
    kSedFailed = 30,
    kOffline = 31,
};

/// The bits of a logical drive's surface status word.
namespace surface_word {
inline constexpr std::uint16_t kComplete = 0x1;
inline constexpr std::uint16_t kFailed = 0x2;
inline constexpr std::uint16_t kNotStarted = 0x4;
inline constexpr std::uint16_t kUsesParity = 0x8;
inline constexpr std::uint16_t kReadErrorInLastPass = 0x10;
inline constexpr std::uint16_t kReadErrorInCurrentPass = 0x20;
inline constexpr std::uint16_t kRapidInitializationRunning = 0x80;
inline constexpr std::uint16_t kScanning = 0x100;
inline constexpr std::uint16_t kParityInitializationRunning = 0x200;
}  // namespace surface_word

}  // namespace wire
