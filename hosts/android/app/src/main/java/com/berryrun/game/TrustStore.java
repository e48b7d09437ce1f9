package com.berryrun.game;

import android.content.Context;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.security.KeyStore;
import java.security.cert.Certificate;
import java.util.Base64;
import java.util.Enumeration;

/**
 * The native HTTP client verifies servers against a PEM bundle; a phone keeps its trusted
 * certificates in the system store instead. This writes the system's certificates (not the
 * ones a user added, which apps do not trust by default either) into a private bundle.
 */
final class TrustStore {
    private static final String TAG = "berryrun";

    private TrustStore() {}

    /** Path of the bundle, or "" when the store cannot be read (downloads then fail). */
    static String export(Context context) {
        File bundle = new File(context.getNoBackupFilesDir(), "cacerts.pem");
        File partial = new File(context.getNoBackupFilesDir(), "cacerts.pem.part");
        Base64.Encoder encoder = Base64.getMimeEncoder(64, new byte[] {'\n'});
        try {
            KeyStore store = KeyStore.getInstance("AndroidCAStore");
            store.load(null, null);
            try (OutputStream out = new FileOutputStream(partial)) {
                for (Enumeration<String> aliases = store.aliases(); aliases.hasMoreElements(); ) {
                    String alias = aliases.nextElement();
                    if (!alias.startsWith("system:")) {
                        continue;
                    }
                    Certificate certificate = store.getCertificate(alias);
                    String pem = "-----BEGIN CERTIFICATE-----\n"
                            + encoder.encodeToString(certificate.getEncoded())
                            + "\n-----END CERTIFICATE-----\n";
                    out.write(pem.getBytes(StandardCharsets.US_ASCII));
                }
            }
            if (!partial.renameTo(bundle)) {
                throw new java.io.IOException("cannot rename " + partial);
            }
            return bundle.getAbsolutePath();
        } catch (Exception e) {
            Log.e(TAG, "cannot export the system certificates: " + e);
            return bundle.isFile() ? bundle.getAbsolutePath() : "";
        }
    }
}
