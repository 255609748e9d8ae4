#pragma once
// The asset manager of the device, over a data folder on disk. The folder comes from the Java
// asset manager object (android.content.res.AssetManager of the desktop shell).
// Names are relative to the folder and compared without regard to case, since the game spells one
// folder in several cases; names that are absolute or climb out of the folder ("..") are not assets.

#include <jni.h>
#include <sys/types.h>

#include <cstddef>

struct AAssetManager;
struct AAsset;

/// Access modes of AAssetManager_open; every mode reads the same way here.
enum
{
    AASSET_MODE_UNKNOWN = 0,
    AASSET_MODE_RANDOM = 1,
    AASSET_MODE_STREAMING = 2,
    AASSET_MODE_BUFFER = 3,
};

/// The native manager behind a Java asset manager; it lives as long as the process. Null when the
/// object is null or carries no folder.
AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);
/// Null when no such file exists in the folder. Safe on any thread.
AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int mode);

/// Bytes read (0 at the end), or a negative value on an error.
int AAsset_read(AAsset* asset, void* buf, size_t count);
/// The new position, or -1 when the target lies outside the asset.
off_t AAsset_seek(AAsset* asset, off_t offset, int whence);
off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence);
void AAsset_close(AAsset* asset);
off_t AAsset_getLength(AAsset* asset);
off64_t AAsset_getLength64(AAsset* asset);
off_t AAsset_getRemainingLength(AAsset* asset);
off64_t AAsset_getRemainingLength64(AAsset* asset);
