#!/usr/bin/env python3
"""Writes the level editor scene, assets/Scenes/LevelEditor.json: a top band of navigation,
actions and number fields, the board, and a bottom band that holds the palette, the behaviour
panel, the load panel or the upload panel, one at a time. Run from the repository root:
python3 tools/scenes/editor.py"""
import json
import os
LC="/LevelCreate"
def call(method, arg=None, target=LC, comp="LevelCreate"):
    c={"target":target,"component":comp,"method":method}
    if arg is not None: c["arg"]=arg
    return c
PANEL="/EditorCanvas/EditControls/Bottom/BehaviourPanel"
def pcall(method,arg=None): return call(method,arg,PANEL,"ObstacleBehaviourPanel")
def rt(ax, ay, pos, size, pivot=(0.5,0.5)):
    return {"type":"RectTransform","anchorMin":[ax,ay],"anchorMax":[ax,ay],"pivot":list(pivot),"anchoredPosition":list(pos),"sizeDelta":list(size)}
def text(name, s, r, size=40, color="#fff4de", align="MiddleCenter"):
    return {"name":name,"components":[r,{"type":"Text","text":s,"font":"Game-Bold","fontSize":size,"color":color,"alignment":align,"wrap":False,"raycastTarget":False}]}
def fill_text(s, size=34):
    return text("Label", s, {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}, size)
def tbutton(name, label, r, calls, sprite="Sprites/UI/button_blue", size=34):
    return {"name":name,"components":[r,{"type":"Image","sprite":sprite,"imageType":"sliced"},{"type":"Button","onClick":calls}],
            "children":[fill_text(label,size)]}
def ibutton(name, sprite, r, calls):
    return {"name":name,"components":[r,{"type":"Image","sprite":sprite,"preserveAspect":True},{"type":"Button","onClick":calls}]}
def slot(name, r):
    # Where the overlay draws a text field; a plain frame behind it.
    return {"name":name,"components":[r,{"type":"Image","sprite":"Sprites/UI/input_field","imageType":"sliced","raycastTarget":False}]}
def group(name, r, children, active=True, comps=()):
    g={"name":name,"components":[r,*comps],"children":children}
    if not active: g["active"]=False
    return g
stretch={"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}
top={"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"anchoredPosition":[0,0],"sizeDelta":[0,440]}
bottom={"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,0],"anchoredPosition":[0,0],"sizeDelta":[0,440]}
cells6=[1/12,3/12,5/12,7/12,9/12,11/12]
cells5=[0.1,0.3,0.5,0.7,0.9]

# Top band: navigation, actions, number fields.
row1=-85; row2=-225; row3=-360
topband=group("Top",top,[
  ibutton("Back","Sprites/UI/btn_back",rt(cells6[0],1,(0,row1),(120,120)),[call("Back")]),
  ibutton("Backward","Sprites/UI/btn_prev",rt(0.26,1,(0,row1),(120,120)),[call("NavigateLevels","backward")]),
  {"name":"LevelPanel","components":[rt(0.5,1,(0,row1),(260,110)),{"type":"Image","sprite":"Sprites/UI/button_blue","imageType":"sliced","raycastTarget":False}],
   "children":[text("LevelText","New level",{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},46)]},
  ibutton("Forward","Sprites/UI/btn_next",rt(0.74,1,(0,row1),(120,120)),[call("NavigateLevels","forward")]),
  tbutton("New","New",rt(cells6[5],1,(0,row1),(150,110)),[call("Reset")],"Sprites/UI/button_orange"),
  tbutton("Save","Save",rt(cells6[0],1,(0,row2),(150,110)),[call("Save")],"Sprites/UI/button"),
  tbutton("Test","Test",rt(cells6[1],1,(0,row2),(150,110)),[call("SetActiveDrag",True)],"Sprites/UI/button_orange"),
  tbutton("Play","Play",rt(cells6[2],1,(0,row2),(150,110)),[call("PlaySavedLevels")],"Sprites/UI/button"),
  tbutton("Load","Load",rt(cells6[3],1,(0,row2),(150,110)),[call("SelectJSON")]),
  tbutton("Upload","Upload",rt(cells6[4],1,(0,row2),(150,110)),[call("FinalUpload")]),
  tbutton("Clear","Clear",rt(cells6[5],1,(0,row2),(150,110)),[call("ClearData")],"Sprites/UI/button_red"),
  text("StartLabel","Start",rt(0.07,1,(0,row3),(120,90)),32),
  slot("StartLevelField",rt(0.19,1,(0,row3),(120,84))),
  text("EndLabel","End",rt(0.32,1,(0,row3),(100,90)),32),
  slot("EndLevelField",rt(0.43,1,(0,row3),(120,84))),
  text("LevelNoLabel","Level",rt(0.57,1,(0,row3),(110,90)),32),
  slot("LevelNoField",rt(0.69,1,(0,row3),(120,84))),
  tbutton("GO","GO",rt(0.87,1,(0,row3),(150,100)),[call("GO")],"Sprites/UI/button"),
])

palette_items=[("Wall","Wall","Sprites/Board/wall"),("WallL","L wall","Sprites/Board/wall"),("WallT","T wall","Sprites/Board/wall"),
  ("DestroyerWall","Destroyer","Sprites/Board/destroyer_wall"),("BreakableObstacle","Breakable","Sprites/Board/breakable"),
  ("MovingObstacle","Moving","Sprites/Board/moving_obstacle"),("RotatingObstacle","Rotating","Sprites/Board/rotating_obstacle"),
  ("Hoop","Hoop","Sprites/Board/hoop"),("Portal","Portal","Sprites/Board/portal_orange"),("Portal2","Portal 2","Sprites/Board/portal_blue")]
pal=[]
for i,(n,label,spr) in enumerate(palette_items):
    x=cells5[i%5]; y=325 if i<5 else 120
    pal.append({"name":n,"components":[rt(x,0,(0,y),(180,180)),{"type":"Image","sprite":"Sprites/UI/tab","imageType":"sliced"},
      {"type":"Button","onClick":[call("Instantiate",n,LC,"InstantiateObstacles")]}],
      "children":[{"name":"Icon","components":[rt(0.5,1,(0,-60),(130,70)),{"type":"Image","sprite":spr,"preserveAspect":True,"raycastTarget":False}]},
                  text("Label",label,rt(0.5,0,(0,36),(176,50)),28,"#3b2314")]})
palette=group("Palette",stretch,pal)

rowA=300; rowB=130
window=group("Window",stretch,[
  text("Title","",rt(0.5,0,(0,405),(600,60)),36),
  tbutton("Move","Move",rt(cells6[0],0,(0,rowA),(150,110)),[pcall("GetBehaviour","move")]),
  tbutton("Scale","Stretch",rt(cells6[1],0,(0,rowA),(150,110)),[pcall("GetBehaviour","scale")]),
  tbutton("Rotate","Rotate",rt(cells6[2],0,(0,rowA),(150,110)),[pcall("Rotate")]),
  tbutton("Start","Start",rt(cells6[3],0,(0,rowA),(150,110)),[pcall("StartAction")],"Sprites/UI/button"),
  tbutton("Reset","Reset",rt(cells6[4],0,(0,rowA),(150,110)),[pcall("Reset")],"Sprites/UI/button_orange"),
  tbutton("Delete","Delete",rt(cells6[5],0,(0,rowA),(150,110)),[pcall("Delete")],"Sprites/UI/button_red"),
  tbutton("Bigger","Bigger",rt(cells6[0],0,(0,rowB),(150,110)),[pcall("ScaleUp")]),
  tbutton("Smaller","Smaller",rt(cells6[1],0,(0,rowB),(150,110)),[pcall("ScaleDown")]),
  group("ScaleUI",{"type":"RectTransform","anchorMin":[2/6,0],"anchorMax":[5/6,0],"pivot":[0.5,0],"anchoredPosition":[0,rowB-60],"sizeDelta":[0,120]},[
     tbutton("X","X",rt(1/6,0.5,(0,0),(150,110)),[pcall("ScaleX")],"Sprites/UI/button"),
     tbutton("Y","Y",rt(3/6,0.5,(0,0),(150,110)),[pcall("ScaleY")],"Sprites/UI/button"),
     tbutton("XY","XY",rt(5/6,0.5,(0,0),(150,110)),[pcall("ScaleXY")],"Sprites/UI/button")], active=False),
  tbutton("Close","Close",rt(cells6[5],0,(0,rowB),(150,110)),[pcall("Close")],"Sprites/UI/button_red"),
], active=False)
panel={"name":"BehaviourPanel","components":[stretch,{"type":"ObstacleBehaviourPanel","ScaleUI":PANEL+"/Window/ScaleUI","window":PANEL+"/Window","title":PANEL+"/Window/Title"}],"children":[window]}

loadp=group("LoadJsonPanel",stretch,[
  text("Prompt","File name on the level server",rt(0.5,0,(0,380),(900,60)),36),
  slot("JsonNameField",rt(0.5,0,(0,275),(520,90))),
  tbutton("LoadButton","Load",rt(0.2,0,(0,120),(200,110)),[call("LoadJSONParse")],"Sprites/UI/button"),
  tbutton("DeleteButton","Delete",rt(0.5,0,(0,120),(200,110)),[call("DeleteFile")],"Sprites/UI/button_red"),
  tbutton("CloseButton","Close",rt(0.8,0,(0,120),(200,110)),[call("CloseLoadJson")]),
], active=False)
upp=group("UploadPanel",stretch,[
  text("Prompt","Your name (stored as name.json)",rt(0.5,0,(0,380),(900,60)),36),
  slot("UserNameField",rt(0.5,0,(0,275),(520,90))),
  tbutton("UploadButton","Upload",rt(0.3,0,(0,120),(220,110)),[call("UploadJson")],"Sprites/UI/button"),
  tbutton("CancelButton","Cancel",rt(0.7,0,(0,120),(220,110)),[call("CloseFinalUpload")],"Sprites/UI/button_red"),
], active=False)
bottomband=group("Bottom",bottom,[palette,panel,loadp,upp])
edit=group("EditControls",stretch,[topband,bottomband])
test=group("TestControls",stretch,[
  group("Top",top,[
    tbutton("Edit","Edit",rt(cells6[1],1,(0,row2),(150,110)),[call("SetActiveDrag",False)],"Sprites/UI/button_orange"),
    tbutton("ResetStriker","Reset striker",rt(cells6[3]+0.04,1,(0,row2),(260,110)),[call("ResetStriker")],size=32),
    tbutton("Save","Save",rt(cells6[0],1,(0,row2),(150,110)),[call("Save")],"Sprites/UI/button"),
    text("Hint","Test shot: drag anywhere to aim, release to shoot",rt(0.5,1,(0,-85),(1000,80)),36)])
], active=False)

canvas={"name":"EditorCanvas","components":[{"type":"RectTransform"},{"type":"Canvas","renderMode":"overlay","sortingOrder":20,"referenceResolution":[1080,1920]}],
        "children":[edit,test]}
inputc={"name":"InputCanvas","tag":"UICanvas","components":[{"type":"RectTransform"},{"type":"Canvas","renderMode":"overlay","sortingOrder":-10,"referenceResolution":[1080,1920]}],
        "children":[{"name":"DragFromAnywhere","active":False,"components":[stretch,{"type":"Image","color":[1,1,1,0],"raycastTarget":True},{"type":"DragFromAnywhere_LC"}]}]}
palette_data=[{"name":n,"template":"Prefabs/Editor/"+n} for n,_,_ in palette_items]
E="/EditorCanvas/EditControls"
lcobj={"name":"LevelCreate","components":[
  {"type":"LevelCreate","BehaviourPanel":E+"/Bottom/BehaviourPanel","LevelObject":"/Level","Drag":"/InputCanvas/DragFromAnywhere",
   "LoadJsonPanel":E+"/Bottom/LoadJsonPanel","UploadPanel":E+"/Bottom/UploadPanel","EditControls":E,"TestControls":"/EditorCanvas/TestControls",
   "Palette":E+"/Bottom/Palette","levelText":E+"/Top/LevelPanel/LevelText",
   "startLevelSlot":E+"/Top/StartLevelField","endLevelSlot":E+"/Top/EndLevelField","levelNoSlot":E+"/Top/LevelNoField",
   "jsonNameSlot":E+"/Bottom/LoadJsonPanel/JsonNameField","userNameSlot":E+"/Bottom/UploadPanel/UserNameField",
   "palette":palette_data},
  {"type":"InstantiateObstacles","levelCreate":"/LevelCreate"}]}
level={"name":"Level","children":[
  {"prefab":"Prefabs/Common","name":"Common","transform":{"position":[0,-1,1]}},
  {"prefab":"Prefabs/Editor/Striker","name":"Striker","transform":{"position":[0,-6,0]}},
  {"prefab":"Prefabs/Editor/Coin","name":"Coin","transform":{"position":[0,-3,0]}},
  {"prefab":"Prefabs/Editor/Target","name":"Target","transform":{"position":[0,2,0.5]}}]}
handle={"name":"StrikerHandle","transform":{"position":[0,-7.45,-9.2],"scale":[0.9,0.9,1]},
  "components":[{"type":"SpriteRenderer","sprite":"Sprites/UI/slider_handle","sortingOrder":9},{"type":"MoveStriker","limit":5.6}],
  "children":[{"name":"TouchCollider","layer":"Touch","components":[{"type":"CircleCollider2D","radius":0.9,"isTrigger":True}]}]}
scene={"name":"LevelEditor","objects":[
  {"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,-1,-20]},"components":[{"type":"Camera","orthographicSize":13.1,"backgroundColor":"#2a1a10"}]},
  {"name":"Background","transform":{"position":[0,0,5],"scale":[2.6,2.6,1]},"components":[{"type":"SpriteRenderer","sprite":"Sprites/UI/background_game","sortingOrder":-20}]},
  lcobj, level, handle, canvas, inputc]}
out="{\n  \"name\": \"LevelEditor\",\n  \"objects\": [\n"+",\n".join("    "+json.dumps(o,separators=(",",": ")) for o in scene["objects"])+"\n  ]\n}\n"
open(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Scenes", "LevelEditor.json"), "w").write(out)
