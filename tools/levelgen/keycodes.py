"""Keypad codes: preset in the plan (`set code=4711`) or drawn afresh each play (`set code=####`,
one # a digit). A drawn code is written on the wall by the projector once the keypad has drawn it;
the walkthrough, which cannot know the draw, gives the keypad a known code and checks that the wall
shows what the keypad holds."""
import re

from pieces import call, comp, node

# What the walkthrough gives a keypad whose code is drawn: as many digits as the plan asks for.
PLANTED = "246813"


def keypad_code(plan):
    """(code the walkthrough types, whether the game draws it) from the plan's `set code=`."""
    code = plan.settings.get("code", "")
    if re.fullmatch(r"#{3,6}", code):
        return PLANTED[:len(code)], True
    if not re.fullmatch(r"[0-9]{3,6}", code):
        plan.err(None, "set code=DIGITS (3 to 6 digits) or code=#### (drawn each play) for the keypad")
    return code, False


def controller_fields(ctx):
    """The keypad controller's code fields."""
    if ctx.code_drawn:
        return {"validCode": "", "autoGenerate": True, "characterLim": len(ctx.code)}
    return {"validCode": ctx.code, "characterLim": len(ctx.code)}


def reveal(ctx, projector_id):
    """For a drawn code: a timer that has the projector write the code once the keypad has drawn
    it (the keypad draws when play begins, after the projector was switched on)."""
    if not ctx.code_drawn:
        return []
    return [node("CodeReveal", None, [comp("TimedEvent", {
        "playOnAwake": True, "targetTime": 0.05, "onTimerFinished": [call(projector_id, "ValidCodeProjector.UpdateUI")]})])]


def walkthrough_lines(ctx, L):
    """The walkthrough's check of the code on the wall."""
    shown = f"expect {L}/Puzzles/CodeProjector TextMesh.text \"{ctx.code}\""
    if not ctx.code_drawn:
        return [shown]
    return [f"expect {L}/Puzzles/KeyPad KeyPadController.autoGenerate true",
            f"set {L}/Puzzles/KeyPad KeyPadController.validCode \"{ctx.code}\"",
            f"call {L}/Puzzles/CodeProjector ValidCodeProjector.UpdateUI", shown]
