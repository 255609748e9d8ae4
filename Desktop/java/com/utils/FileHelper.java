package com.utils;

import android.content.res.AssetManager;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Locale;

/**
 * Persistent storage and folders for the library's file manager.
 *
 * <p>The folders come from Java system properties that the launcher sets from its options:
 * {@code dusktrail.saveDir} (--save-dir), {@code dusktrail.cacheDir} and {@code dusktrail.dataDir}
 * (--data-dir, the asset folder). Without them the save folder is the XDG data folder, the cache
 * folder the "cache" folder inside an explicitly given save folder or else the XDG cache folder, and
 * the asset folder the working folder. The properties are read on every call, so a test can point
 * the class elsewhere at any time.
 *
 * <p>Each blob is a file of its own in the "persistent" folder of the save folder, written to a
 * temporary file, synced and then renamed over the old one, so that a failed write keeps the last
 * good blob.
 */
public final class FileHelper {
    public static final String SAVE_DIR_PROPERTY = "dusktrail.saveDir";
    public static final String CACHE_DIR_PROPERTY = "dusktrail.cacheDir";
    public static final String DATA_DIR_PROPERTY = "dusktrail.dataDir";

    private static final String APP_FOLDER = "dusktrail-run";
    private static final String PERSISTENT_FOLDER = "persistent";
    // "~" never appears in an encoded key, so no key can name another key's temporary file.
    private static final String TEMPORARY_SUFFIX = "~tmp";

    private static final FileHelper sInstance = new FileHelper();

    private FileHelper() {}

    public static FileHelper getInstance() {
        return sInstance;
    }

    /** The blob stored under the key; an empty array when there is none or it cannot be read. */
    public byte[] readPersistentData(String key) {
        if (key == null) {
            return new byte[0];
        }
        try {
            Path path = blobPath(key);
            if (!Files.isRegularFile(path)) {
                return new byte[0];
            }
            return Files.readAllBytes(path);
        } catch (IOException | SecurityException e) {
            System.err.println("FileHelper: cannot read " + key + ": " + e.getMessage());
            return new byte[0];
        }
    }

    /** True only when the whole blob reached the disk. */
    public boolean writePersistentData(String key, byte[] data) {
        if (key == null || data == null) {
            return false;
        }
        Path path = blobPath(key);
        Path temporary = path.resolveSibling(path.getFileName() + TEMPORARY_SUFFIX);
        try {
            Files.createDirectories(path.getParent());
            try (FileOutputStream out = new FileOutputStream(temporary.toFile())) {
                out.write(data);
                out.getFD().sync();
            }
            moveOver(temporary, path);
            return true;
        } catch (IOException | SecurityException e) {
            System.err.println("FileHelper: cannot write " + key + ": " + e.getMessage());
            try {
                Files.deleteIfExists(temporary);
            } catch (IOException | SecurityException ignored) {
                // The old blob is intact; a stray temporary file does no harm.
            }
            return false;
        }
    }

    public void erasePersistentData(String key) {
        if (key == null) {
            return;
        }
        try {
            Files.deleteIfExists(blobPath(key));
        } catch (IOException | SecurityException e) {
            System.err.println("FileHelper: cannot erase " + key + ": " + e.getMessage());
        }
    }

    public AssetManager getAssets() {
        return new AssetManager(System.getProperty(DATA_DIR_PROPERTY, System.getProperty("user.dir")));
    }

    public String getSaveDir() {
        return ensureFolder(saveFolder());
    }

    public String getCacheDir() {
        String cache = System.getProperty(CACHE_DIR_PROPERTY);
        if (cache == null) {
            String save = System.getProperty(SAVE_DIR_PROPERTY);
            cache = save != null ? new File(save, "cache").getPath()
                                 : new File(xdgFolder("XDG_CACHE_HOME", ".cache"), APP_FOLDER).getPath();
        }
        return ensureFolder(cache);
    }

    private static String saveFolder() {
        String save = System.getProperty(SAVE_DIR_PROPERTY);
        return save != null ? save : new File(xdgFolder("XDG_DATA_HOME", ".local/share"), APP_FOLDER).getPath();
    }

    private static File xdgFolder(String variable, String fallbackUnderHome) {
        String value = System.getenv(variable);
        if (value != null && !value.isEmpty() && new File(value).isAbsolute()) {
            return new File(value);
        }
        return new File(System.getProperty("user.home"), fallbackUnderHome);
    }

    private static String ensureFolder(String folder) {
        File file = new File(folder);
        if (!file.isDirectory() && !file.mkdirs()) {
            System.err.println("FileHelper: cannot create " + folder);
        }
        return file.getAbsolutePath();
    }

    private static Path blobPath(String key) {
        return new File(new File(saveFolder(), PERSISTENT_FOLDER), fileNameOf(key)).toPath();
    }

    /**
     * Keys are the engine's names, not paths: every character that could change where the file
     * lands (separators, a leading dot) is written as %XX of its UTF-8 bytes.
     */
    static String fileNameOf(String key) {
        StringBuilder name = new StringBuilder();
        byte[] bytes = key.getBytes(StandardCharsets.UTF_8);
        for (int i = 0; i < bytes.length; ++i) {
            int b = bytes[i] & 0xFF;
            boolean plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')
                || b == '_' || b == '-' || (b == '.' && i > 0);
            if (plain) {
                name.append((char) b);
            } else {
                name.append(String.format(Locale.ROOT, "%%%02X", b));
            }
        }
        return name.length() == 0 ? "%" : name.toString();
    }

    private static void moveOver(Path from, Path to) throws IOException {
        try {
            Files.move(from, to, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (AtomicMoveNotSupportedException e) {
            Files.move(from, to, StandardCopyOption.REPLACE_EXISTING);
        }
    }
}
