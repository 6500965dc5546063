// Which packaged file answers a request to the page's private https origin, and where links go.
package com.snackboard.game;

import java.io.IOException;
import java.io.InputStream;
import java.util.Locale;

public final class SiteRoute {
    // The host Android reserves for an app's own assets: never a real site, and https, so the
    // page gets a secure context (service worker, IndexedDB) as it would on a web host.
    public static final String HOST = "appassets.androidplatform.net";
    public static final String START_URL = "https://" + HOST + "/index.html";
    // The web build's folder inside the APK's assets.
    public static final String ASSET_FOLDER = "site/";

    public interface Source {
        InputStream open(String assetName) throws IOException;
    }

    public enum Link { PAGE, BROWSER, REFUSE }

    private final Source source;

    public SiteRoute(Source source) {
        this.source = source;
    }

    // Null for a request outside the private origin: the network answers it as usual.
    public SiteAnswer answer(String method, String scheme, String host, String path) {
        if (!isOwnOrigin(scheme, host)) {
            return null;
        }
        if (!"GET".equals(method) && !"HEAD".equals(method)) {
            return SiteAnswer.error(405, "Method Not Allowed");
        }
        String name = assetName(path);
        if (name == null) {
            return SiteAnswer.error(404, "Not Found");
        }
        InputStream body;
        try {
            body = source.open(name);
        } catch (IOException missing) {
            return SiteAnswer.error(404, "Not Found");
        }
        if (body == null) {
            return SiteAnswer.error(404, "Not Found");
        }
        String type = mimeType(name);
        return SiteAnswer.file(type, isText(type) ? "utf-8" : null, body);
    }

    public static boolean isOwnOrigin(String scheme, String host) {
        return "https".equalsIgnoreCase(scheme) && HOST.equalsIgnoreCase(host);
    }

    // Pages of other sites (privacy policy, terms) open in the phone's browser, and mail links in
    // its mail app, as the desktop opener allows; any other scheme (intent:, file:, javascript:)
    // could reach into the phone and is dropped.
    public static Link linkFor(String scheme, String host) {
        if (isOwnOrigin(scheme, host)) {
            return Link.PAGE;
        }
        if (("https".equalsIgnoreCase(scheme) || "http".equalsIgnoreCase(scheme)) && host != null
                && !host.isEmpty()) {
            return Link.BROWSER;
        }
        return "mailto".equalsIgnoreCase(scheme) ? Link.BROWSER : Link.REFUSE;
    }

    // The asset for a decoded URL path, or null for one that could step outside the site folder.
    static String assetName(String path) {
        if (path == null || path.isEmpty()) {
            path = "/";
        }
        if (!path.startsWith("/")) {
            return null;
        }
        String relative = path.substring(1);
        if (relative.isEmpty() || relative.endsWith("/")) {
            relative += "index.html";
        }
        for (String segment : relative.split("/", -1)) {
            if (segment.isEmpty() || segment.equals(".") || segment.equals("..")
                    || segment.indexOf('\\') >= 0 || segment.indexOf('\0') >= 0) {
                return null;
            }
        }
        return ASSET_FOLDER + relative;
    }

    // WebAssembly streaming compilation and service-worker scripts insist on the right types.
    static String mimeType(String name) {
        int dot = name.lastIndexOf('.');
        String extension = dot < 0 ? "" : name.substring(dot + 1).toLowerCase(Locale.ROOT);
        switch (extension) {
            case "html": return "text/html";
            case "js": return "text/javascript";
            case "css": return "text/css";
            case "json": return "application/json";
            case "webmanifest": return "application/manifest+json";
            case "wasm": return "application/wasm";
            case "png": return "image/png";
            case "svg": return "image/svg+xml";
            case "ico": return "image/x-icon";
            case "txt": return "text/plain";
            case "ttf": return "font/ttf";
            case "ogg": return "audio/ogg";
            case "wav": return "audio/wav";
            default: return "application/octet-stream";
        }
    }

    private static boolean isText(String type) {
        return type.startsWith("text/") || type.equals("application/json")
                || type.equals("application/manifest+json") || type.equals("image/svg+xml");
    }
}
