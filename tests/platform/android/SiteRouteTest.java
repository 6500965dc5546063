// Requests to the APK's private origin: which asset answers, with what status and type, and where links go.
package com.snackboard.game;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class SiteRouteTest {
    private static int passed;
    private static int failed;

    private static void expect(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what);
        }
    }

    private static final class MapSource implements SiteRoute.Source {
        final Map<String, byte[]> files = new HashMap<>();
        final List<String> asked = new ArrayList<>();

        MapSource put(String name, String text) {
            files.put(name, text.getBytes(StandardCharsets.UTF_8));
            return this;
        }

        @Override
        public InputStream open(String name) throws IOException {
            asked.add(name);
            byte[] bytes = files.get(name);
            if (bytes == null) {
                throw new FileNotFoundException(name);
            }
            return new ByteArrayInputStream(bytes);
        }
    }

    private static String read(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[256];
        for (int n; (n = in.read(buffer)) > 0;) {
            out.write(buffer, 0, n);
        }
        return new String(out.toByteArray(), StandardCharsets.UTF_8);
    }

    private static final String H = SiteRoute.HOST;

    // method, scheme, host, path -> status, body, type, encoding; a null status means "not ours".
    private static final Object[][] ANSWERS = {
        {"GET", "https", H, "/index.html", 200, "<page>", "text/html", "utf-8"},
        {"GET", "https", H, "/", 200, "<page>", "text/html", "utf-8"},
        {"GET", "https", H, "", 200, "<page>", "text/html", "utf-8"},
        {"GET", "https", H, null, 200, "<page>", "text/html", "utf-8"},
        {"GET", "https", H.toUpperCase(), "/index.html", 200, "<page>", "text/html", "utf-8"},
        {"HEAD", "https", H, "/index.html", 200, "<page>", "text/html", "utf-8"},
        {"GET", "https", H, "/snackboard.wasm", 200, "wasm", "application/wasm", null},
        {"GET", "https", H, "/snackboard.data", 200, "data", "application/octet-stream", null},
        {"GET", "https", H, "/sw.js", 200, "worker", "text/javascript", "utf-8"},
        {"GET", "https", H, "/manifest.webmanifest", 200, "{}", "application/manifest+json", "utf-8"},
        {"GET", "https", H, "/icons/ICON.PNG", 200, "png", "image/png", null},
        {"GET", "https", H, "/help/", 200, "help", "text/html", "utf-8"},
        {"GET", "https", H, "/missing.js", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "/icons/", 404, "", "text/plain", "utf-8"},
        {"POST", "https", H, "/index.html", 405, "", "text/plain", "utf-8"},
        {"PUT", "https", H, "/index.html", 405, "", "text/plain", "utf-8"},
        // Paths that could leave the site folder never reach the assets.
        {"GET", "https", H, "/../AndroidManifest.xml", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "/help/../../secret", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "/./index.html", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "//index.html", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "/help\\..\\index.html", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "/index.html\0.png", 404, "", "text/plain", "utf-8"},
        {"GET", "https", H, "index.html", 404, "", "text/plain", "utf-8"},
        // Everything else belongs to the network.
        {"GET", "http", H, "/index.html", null, null, null, null},
        {"GET", "https", "tables.example.org", "/food_info.csv", null, null, null, null},
        {"POST", "https", "verify.example.org", "/check", null, null, null, null},
        {"GET", "https", H + ".example.org", "/index.html", null, null, null, null},
        {"GET", "https", null, "/index.html", null, null, null, null},
    };

    private static void answers() throws IOException {
        MapSource source = new MapSource().put("site/index.html", "<page>").put("site/snackboard.wasm", "wasm")
                .put("site/snackboard.data", "data").put("site/sw.js", "worker")
                .put("site/manifest.webmanifest", "{}").put("site/icons/ICON.PNG", "png")
                .put("site/help/index.html", "help").put("AndroidManifest.xml", "outside")
                .put("secret", "outside");
        SiteRoute route = new SiteRoute(source);
        for (Object[] row : ANSWERS) {
            String what = row[0] + " " + row[1] + "://" + row[2] + " " + String.valueOf(row[3]).replace("\0", "\\0");
            SiteAnswer answer = route.answer((String) row[0], (String) row[1], (String) row[2], (String) row[3]);
            if (row[4] == null) {
                expect(answer == null, what + ": left to the network");
                continue;
            }
            if (answer == null) {
                expect(false, what + ": answered from the assets");
                continue;
            }
            expect(answer.status == (Integer) row[4], what + ": status " + answer.status + ", wanted " + row[4]);
            expect(read(answer.body).equals(row[5]), what + ": body");
            expect(answer.mimeType.equals(row[6]), what + ": type " + answer.mimeType + ", wanted " + row[6]);
            expect(row[7] == null ? answer.encoding == null : row[7].equals(answer.encoding), what + ": encoding");
            expect(!answer.reason.isEmpty(), what + ": a reason phrase, which the WebView requires");
        }
        for (String name : source.asked) {
            expect(name.startsWith(SiteRoute.ASSET_FOLDER) && !name.contains(".."),
                    "only the site folder is opened, not " + name);
        }
    }

    // scheme, host -> where a navigation goes.
    private static final Object[][] LINKS = {
        {"https", H, SiteRoute.Link.PAGE},
        {"HTTPS", H, SiteRoute.Link.PAGE},
        {"https", "privacy.example.org", SiteRoute.Link.BROWSER},
        {"http", "privacy.example.org", SiteRoute.Link.BROWSER},
        {"Https", "privacy.example.org", SiteRoute.Link.BROWSER},
        {"https", null, SiteRoute.Link.REFUSE},
        {"https", "", SiteRoute.Link.REFUSE},
        {"mailto", null, SiteRoute.Link.BROWSER},
        {"intent", "privacy.example.org", SiteRoute.Link.REFUSE},
        {"javascript", null, SiteRoute.Link.REFUSE},
        {"file", null, SiteRoute.Link.REFUSE},
        {"content", "com.other.provider", SiteRoute.Link.REFUSE},
        {null, null, SiteRoute.Link.REFUSE},
    };

    private static void links() {
        for (Object[] row : LINKS) {
            SiteRoute.Link link = SiteRoute.linkFor((String) row[0], (String) row[1]);
            expect(link == row[2], row[0] + "://" + row[1] + ": " + link + ", wanted " + row[2]);
        }
    }

    public static void main(String[] args) throws IOException {
        answers();
        links();
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
