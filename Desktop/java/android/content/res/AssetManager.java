package android.content.res;

/**
 * The desktop's asset manager: a data folder on disk. The library's native asset manager reads the
 * folder from {@code mRoot}.
 */
public final class AssetManager {
    private final String mRoot;

    public AssetManager(String root) {
        mRoot = root;
    }

    public String getRoot() {
        return mRoot;
    }
}
