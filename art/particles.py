"""The talk's particle effects in the widely used plist emitter format, with their textures beside them:
soft sparkles of light round a speaker, and a handful of salt thrown up that falls back down. Units are
design units and seconds; angles are degrees counter-clockwise from +x; colours 0..1.
"""

from qpsvg import P, Svg, sparkle_path

TALK = "particle/talk/"
GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 0x0302, 0x0303


def colour(prefix, r, g, b, a):
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


LIGHT = {
    "maxParticles": 48, "duration": -1, "emissionRate": 24, "emitterType": 0, "positionType": 0,
    "angle": 90, "angleVariance": 180, "particleLifespan": 1.4, "particleLifespanVariance": 0.4,
    "startParticleSize": 44, "startParticleSizeVariance": 18, "finishParticleSize": 8, "finishParticleSizeVariance": 4,
    "rotationStart": 0, "rotationStartVariance": 45, "rotationEnd": 90, "rotationEndVariance": 45,
    **colour("startColor", 1.0, 0.96, 0.75, 0.9), **colour("startColorVariance", 0.0, 0.05, 0.2, 0.1),
    **colour("finishColor", 1.0, 0.85, 0.55, 0.0), **colour("finishColorVariance", 0, 0, 0, 0),
    "sourcePositionx": 0, "sourcePositiony": 0, "sourcePositionVariancex": 90, "sourcePositionVariancey": 70,
    "speed": 30, "speedVariance": 18, "gravityx": 0, "gravityy": 14,
    "radialAcceleration": 0, "radialAccelVariance": 0, "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
    "textureFileName": "talk_light.png",
}

SALT = {
    "maxParticles": 120, "duration": -1, "emissionRate": 70, "emitterType": 0, "positionType": 0,
    "angle": 90, "angleVariance": 35, "particleLifespan": 1.5, "particleLifespanVariance": 0.3,
    "startParticleSize": 12, "startParticleSizeVariance": 5, "finishParticleSize": 9, "finishParticleSizeVariance": 3,
    "rotationStart": 0, "rotationStartVariance": 180, "rotationEnd": 360, "rotationEndVariance": 180,
    **colour("startColor", 1.0, 1.0, 1.0, 1.0), **colour("startColorVariance", 0.0, 0.0, 0.0, 0.0),
    **colour("finishColor", 0.95, 0.95, 1.0, 0.0), **colour("finishColorVariance", 0, 0, 0, 0),
    "sourcePositionx": 0, "sourcePositiony": 0, "sourcePositionVariancex": 40, "sourcePositionVariancey": 10,
    "speed": 380, "speedVariance": 90, "gravityx": 0, "gravityy": -620,
    "radialAcceleration": 0, "radialAccelVariance": 0, "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    "textureFileName": "talk_salt.png",
}


def plist(entries):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>"]
    for key in sorted(entries):
        v = entries[key]
        out.append(f"    <key>{key}</key>")
        if isinstance(v, str):
            out.append(f"    <string>{v}</string>")
        elif isinstance(v, int):
            out.append(f"    <integer>{v}</integer>")
        else:
            out.append(f"    <real>{v:g}</real>")
    return "\n".join(out + ["</dict>", "</plist>", ""])


def light_texture():
    s = Svg(64, 64)
    s.add(f'<circle cx="32" cy="32" r="31" fill="{s.radial([(0, "#fff", 1), (0.35, "#fff", 0.55), (1, "#fff", 0)])}"/>')
    s.add(f'<path d="{sparkle_path(32, 32, 28, 0.16)}" fill="#fff" opacity="0.9"/>')
    return s


def salt_texture():
    s = Svg(16, 16)
    s.add(f'<rect x="3" y="3" width="10" height="10" rx="3" fill="#fff" stroke="{P["rice_shade"]}" stroke-width="1.5" '
          f'transform="rotate(15 8 8)"/>')
    return s


def pictures():
    return {TALK + "talk_light.png": light_texture(), TALK + "talk_salt.png": salt_texture()}


def files():
    return {TALK + "talk_light.plist": plist(LIGHT), TALK + "talk_salt.plist": plist(SALT)}
