/*
 * Gives a test its own folder tree and passes the paths on as Java system properties. Construction
 * clears the root, creates only its data folder, sets the three properties and then makes the file
 * manager; destruction drops the manager before deleting the tree. The properties keep their
 * values afterwards.
 */
#include "Support/GameFolders.h"

#include "Support/JavaVm.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace testsupport
{

namespace fs = std::filesystem;

void setJavaProperty(const char* name, const std::string& value)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF(name));
    LocalRef<jstring> text(env->NewStringUTF(value.c_str()));
    LocalRef<jobject> old(env->CallStaticObjectMethod(system, set, key.get(), text.get()));
    JavaVm::expectNoException("System.setProperty");
}

GameFolders::GameFolders(const std::string& prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Prefix "rig" in process 812 during test Drives gives rig-812-Drives. The suite is not part
    // of the name, so same-named tests of two suites share a path within one process.
    mRoot = fs::temp_directory_path() /
            (prefix + "-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "outside-a-test"));
    fs::remove_all(mRoot);
    fs::create_directories(data());
    setJavaProperty("dusktrail.saveDir", (mRoot / "save").string());
    setJavaProperty("dusktrail.cacheDir", (mRoot / "cache").string());
    setJavaProperty("dusktrail.dataDir", data().string());
    mFiles = std::make_unique<Tovk::cFileManager>();
}

GameFolders::~GameFolders()
{
    mFiles.reset(); // the manager may still hold files in the folders
    fs::remove_all(mRoot);
}

} // namespace testsupport
