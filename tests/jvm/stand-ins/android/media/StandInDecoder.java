package android.media;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;

// Stand-in only: what the stand-in players accept as decodable, an MP3 stream (an ID3 tag or an MPEG audio
// frame at the start of the file).
final class StandInDecoder {
    private StandInDecoder() {}

    static boolean decodes(String path) {
        byte[] head = new byte[3];
        try (InputStream in = new FileInputStream(path)) {
            if (in.read(head) != 3) return false;
        } catch (IOException e) {
            return false;
        }
        boolean id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
        boolean frameSync = (head[0] & 0xFF) == 0xFF && (head[1] & 0xE0) == 0xE0;
        return id3 || frameSync;
    }
}
