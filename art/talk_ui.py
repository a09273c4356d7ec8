"""The talk's speech frames and its skip button.

Speech frames are nine-slice pictures with cap insets of 30 on every side, 580 wide (their width never
changes); only rows 30 to height - 30 stretch when a line is taller than one row of text, so the rounded
corners and the tail stay in the 30-row caps. Frame "frame_TT_1" is the other speaker's (standing at the
right, x 562), its tail at the lower right; "frame_TT_0" the player's side (left, x 188). Types: 1 a
plain speech bubble, 2 a shout (a bright bubble with bursts above and below the text), 3 a thought (a
cloud with a trail of little bubbles), 4 a centred narration card without a tail. Whatever is not plain
edge lies in the caps, so a stretched frame keeps its shape. The skip button stands at (visible
width - 100, 200).
"""

from qpsvg import LINE_UI, P, Svg, button_body, button_label, fmt

TALK = "image/common/talk/"
FRAME_W, FRAME_H = 580, 120


def speech_frame(side_right):
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h)
    top, left, right = 4, 4, w - 4
    bottom = h - 22  # the body ends here; the tail hangs into the last rows
    r = 8  # corners fit within the 30-row caps
    tx = w - 120 if side_right else 120
    k = 1 if side_right else -1
    a, b = sorted((tx - 16 * k, tx + 12 * k))  # where the tail leaves the bottom edge
    tip = (tx + 26 * k, h - 2)
    d = (f"M{left + r} {top} L{right - r} {top} Q{right} {top} {right} {top + r} L{right} {bottom - r} "
         f"Q{right} {bottom} {right - r} {bottom} L{b} {bottom} "
         + (f"L{fmt(tip[0])} {fmt(tip[1])} Q{a + 6} {bottom + 4} {a} {bottom} " if side_right else
            f"Q{b - 6} {bottom + 4} {fmt(tip[0])} {fmt(tip[1])} L{a} {bottom} ")
         + f"L{left + r} {bottom} Q{left} {bottom} {left} {bottom - r} L{left} {top + r} Q{left} {top} {left + r} {top} Z")
    s.add(f'<path d="{d}" fill="#fff" stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    # A thin band in the speaker's colour along their side.
    band = P["sky"] if side_right else P["salmon_light"]
    x = w - 20 if side_right else 12
    s.add(f'<rect x="{x}" y="14" width="8" height="{bottom - 26}" rx="4" fill="{band}"/>')
    return s


def shout_frame(side_right):
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h)
    # Spikes along the top and the bottom caps, straight sides in the rows that stretch.
    top, bottom, left, right = 14, h - 24, 10, w - 10
    pts = [(left, top)]
    n = 12
    for i in range(1, n):
        x = left + (right - left) * i / n
        pts.append((x - (right - left) / (2 * n), top - (10 if i % 2 else 6)))
        pts.append((x, top))
    pts += [(right, top), (right + 6, top + 8), (right, top + 16), (right, bottom - 16), (right + 6, bottom - 8),
            (right, bottom)]
    tx = w - 120 if side_right else 120
    k = 1 if side_right else -1
    for i in range(n - 1, 0, -1):
        x = left + (right - left) * i / n
        if abs(x - tx) < 30:
            continue
        pts.append((x, bottom))
        pts.append((x - (right - left) / (2 * n), bottom + (9 if i % 2 else 5)))
    pts += [(left, bottom), (left - 6, bottom - 8), (left, bottom - 16), (left, top + 16), (left - 6, top + 8)]
    # The tail: a jag down to the speaker.
    tail = [(tx + 14 * k, bottom), (tx + 30 * k, h - 2), (tx - 14 * k, bottom)]
    body = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    s.add(f'<polygon points="{" ".join(f"{fmt(x)},{fmt(y)}" for x, y in tail)}" fill="{P["gold_light"]}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(f'<polygon points="{body}" fill="{P["gold_light"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}" '
          f'stroke-linejoin="round"/>')
    s.add(f'<rect x="{left + 14}" y="{top + 8}" width="{right - left - 28}" height="{bottom - top - 16}" rx="10" '
          f'fill="#fff"/>')
    return s


def thought_frame(side_right):
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h)
    top, bottom = 8, h - 30
    # Scallops along the top and the bottom, a plain band between them.
    for i in range(9):
        cx = 40 + i * 62.5
        s.add(f'<circle cx="{fmt(cx)}" cy="{top + 16}" r="18" fill="#fff" stroke="{P["outline_soft"]}" '
              f'stroke-width="{LINE_UI - 1}"/>')
        s.add(f'<circle cx="{fmt(cx)}" cy="{bottom - 14}" r="18" fill="#fff" stroke="{P["outline_soft"]}" '
              f'stroke-width="{LINE_UI - 1}"/>')
    s.add(f'<rect x="14" y="{top + 12}" width="{w - 28}" height="{bottom - top - 24}" rx="22" fill="#fff" '
          f'stroke="{P["outline_soft"]}" stroke-width="{LINE_UI - 1}"/>')
    s.add(f'<rect x="24" y="{top + 20}" width="{w - 48}" height="{bottom - top - 40}" fill="#fff"/>')
    # The trail of bubbles towards the thinker.
    tx = w - 110 if side_right else 110
    k = 1 if side_right else -1
    for i, r in enumerate((9, 6, 4)):
        s.add(f'<circle cx="{fmt(tx + k * 16 * i)}" cy="{fmt(bottom + 8 + 6 * i)}" r="{r}" fill="#fff" '
              f'stroke="{P["outline_soft"]}" stroke-width="3"/>')
    return s


def narration_frame():
    w, h = FRAME_W, FRAME_H
    s = Svg(w, h)
    s.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="20" fill="{P["cream"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="12" fill="none" stroke="{P["wood_light"]}" '
          f'stroke-width="3" stroke-dasharray="10 8"/>')
    return s


def skip_button():
    w, h = 176, 80
    s = Svg(w, h)
    mid = button_body(s, 4, 4, w - 8, h - 8, "blue_button", r=28, lip=6)
    s.add(button_label(74, mid, "スキップ", 28, stroke=5))
    for dx in (0, 14):
        x = 138 + dx
        s.add(f'<path d="M{x - 7} {fmt(mid - 11)} L{x + 6} {fmt(mid)} L{x - 7} {fmt(mid + 11)} Z" fill="#fff" '
              f'stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')
    return s


def pictures():
    out = {TALK + "button_skip.png": skip_button()}
    for side in (0, 1):
        out[TALK + f"frame/frame_01_{side}.png"] = speech_frame(side == 1)
        out[TALK + f"frame/frame_02_{side}.png"] = shout_frame(side == 1)
        out[TALK + f"frame/frame_03_{side}.png"] = thought_frame(side == 1)
        out[TALK + f"frame/frame_04_{side}.png"] = narration_frame()
    return out
