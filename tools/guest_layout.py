# Where each guest's parts sit, shared by the art script (drawing) and the rig script (bones), so they agree.
# Units are world units, 100 px each, y up, measured from the bone's parent; art converts to pixels itself.

PPU = 100

GENERAL = ["bear", "cat", "rabbit", "fox", "panda", "frog"]
SPECIAL = ["owl", "pig"]
ALL = GENERAL + SPECIAL

# Pixel canvases of the part sprites; each sprite is drawn centred on its bone.
HEAD_CANVAS = (260, 240)
BODY_CANVAS = (210, 220)
ARM_CANVAS = (64, 128)
LEG_CANVAS = (80, 88)
EYE_CANVAS = (40, 48)
MOUTH_CANVAS = (68, 46)

# Bones shared by every guest (parent, position). The hop bone lifts the whole guest in jumps.
HIP = (0.36, 0.74)
LEG_OFFSET = (0.0, -0.36)
BODY = (0.0, 1.6)
SHOULDER = (0.70, 0.52)
SHOULDER_REST = 12.0  # degrees; arms hang slightly away from the body
ARM_OFFSET = (0.0, -0.44)
HEAD = (0.0, 1.5)

# Effect sprites: hidden at rest by a tiny scale; reactions blow them up (see make_rigs.py).
FX = {
    "fx_heart": ("guest_fx_heart", (0.98, 0.92)),
    "fx_steam_l": ("guest_fx_steam", (-1.1, 0.5)),
    "fx_steam_r": ("guest_fx_steam", (1.1, 0.5)),
    "fx_snow": ("guest_fx_snow", (-1.0, 0.9)),
    "fx_sweat": ("guest_fx_sweat", (1.02, 0.42)),
    "fx_squiggle": ("guest_fx_squiggle", (0.0, 1.32)),
    "fx_anger": ("guest_fx_anger", (0.92, 0.82)),
    "fx_bubble": ("guest_fx_bubble", (0.8, -0.58)),
    "fx_note": ("guest_fx_note", (-1.0, 0.86)),
}
FX_HIDDEN = 0.001

# Per guest: colours, ear shape and placement, and where eyes and mouth sit on the head.
#   ear: (kind, base (x, y) on the head, sprite offset y from the base, outward tilt in degrees, canvas w, h)
SPECIES = {
    "bear": dict(fur="#b9824f", light="#f0d2a8", dark="#7a4e2e", cloth="#e25b4f", cloth2="#fff1e0",
                 ear=("round", (0.66, 0.6), 0.18, 22, 80, 80), eyes=(0.42, 0.1), mouth=-0.42, nose="bear"),
    "cat": dict(fur="#b8b2cc", light="#f4f0f8", dark="#7d7596", cloth="#6fa8dc", cloth2="#ffffff",
                ear=("pointy", (0.6, 0.6), 0.3, 12, 84, 96), eyes=(0.44, 0.08), mouth=-0.4, nose="cat"),
    "rabbit": dict(fur="#fbf4ee", light="#ffffff", dark="#d8c6bd", cloth="#f4c542", cloth2="#fff6d8",
                   ear=("long", (0.34, 0.72), 0.64, 8, 66, 164), eyes=(0.42, 0.08), mouth=-0.42, nose="rabbit"),
    "fox": dict(fur="#ec8b3e", light="#fff3e3", dark="#5a3a2a", cloth="#7dbe7a", cloth2="#e8f6de",
                ear=("fox", (0.58, 0.62), 0.36, 14, 88, 108), eyes=(0.42, 0.12), mouth=-0.44, nose="fox"),
    "panda": dict(fur="#fbfaf6", light="#ffffff", dark="#3e3636", cloth="#e8566a", cloth2="#3e3636",
                  ear=("round", (0.68, 0.6), 0.18, 24, 78, 78), eyes=(0.44, 0.1), mouth=-0.44, nose="panda"),
    "frog": dict(fur="#8fcc6a", light="#e9f6cc", dark="#4f8a3c", cloth="#f29c50", cloth2="#fff1e0",
                 ear=None, eyes=(0.5, 0.74), mouth=-0.34, nose="frog"),
    "owl": dict(fur="#a97c56", light="#f3e1c3", dark="#6e4c33", cloth="#ffffff", cloth2="#e8dccb",
                ear=("tuft", (0.62, 0.68), 0.26, 20, 60, 74), eyes=(0.42, 0.12), mouth=-0.26, nose="owl"),
    "pig": dict(fur="#f7b2be", light="#fcd6dd", dark="#d77f90", cloth="#8e5fc4", cloth2="#ffffff",
                ear=("pig", (0.64, 0.62), 0.2, 34, 76, 76), eyes=(0.44, 0.14), mouth=-0.6, nose="pig"),
}

# Special guests wear one accessory: bone name, sprite suffix, position on the head, canvas.
ACCESSORY = {
    "owl": ("hat", (0.0, 1.44), (170, 140)),
    "pig": ("crown", (0.0, 1.22), (130, 96)),
}
