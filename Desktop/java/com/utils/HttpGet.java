package com.utils;

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.time.Duration;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * Downloads for the native side. Each transfer runs on a background thread and ends with one call of
 * onFileDownloadFinished: the body of a successful response, or null for any failure (a refused or
 * timed-out connection, a malformed URL or an HTTP status outside 200 to 299).
 */
public final class HttpGet {
    /** Seconds allowed for connecting, and separately for the whole response. */
    public static final int CONNECT_TIMEOUT_SECONDS = 10;
    public static final int RESPONSE_TIMEOUT_SECONDS = 30;

    private static final HttpGet INSTANCE = new HttpGet();

    private final HttpClient client;
    private final ExecutorService workers;

    private HttpGet() {
        // Daemon threads, so that a pending download never keeps the process alive.
        workers = Executors.newCachedThreadPool(task -> {
            Thread thread = new Thread(task, "HttpGet");
            thread.setDaemon(true);
            return thread;
        });
        client = HttpClient.newBuilder()
                .connectTimeout(Duration.ofSeconds(CONNECT_TIMEOUT_SECONDS))
                .followRedirects(HttpClient.Redirect.NORMAL)
                .executor(workers)
                .build();
    }

    public static HttpGet getInstance() {
        return INSTANCE;
    }

    /** Starts a transfer; an empty post body makes a GET, any other a POST of those bytes. */
    public void download(final int id, final String url, final byte[] post) {
        workers.execute(() -> onFileDownloadFinished(id, transfer(url, post)));
    }

    private byte[] transfer(String url, byte[] post) {
        try {
            HttpRequest.Builder request = HttpRequest.newBuilder(URI.create(url))
                    .timeout(Duration.ofSeconds(RESPONSE_TIMEOUT_SECONDS));
            if (post != null && post.length > 0) {
                request.POST(HttpRequest.BodyPublishers.ofByteArray(post));
            } else {
                request.GET();
            }
            HttpResponse<byte[]> response = client.send(request.build(), HttpResponse.BodyHandlers.ofByteArray());
            int status = response.statusCode();
            return status >= 200 && status < 300 ? response.body() : null;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        } catch (Exception e) {
            return null;
        }
    }

    /** Registered by the native library before the first download starts. */
    private static native void onFileDownloadFinished(int id, byte[] data);
}
