#!/usr/bin/env python3
"""Writes the level editor's object templates, assets/Prefabs/Editor/*.json, from the board's own
templates: the same look and body with the editor behaviour in place of the game's, and a
"TouchCollider" trigger child on the "Touch" layer. Run from the repository root after changing a
board template: python3 tools/scenes/editor_prefabs.py"""
import json, os
A=os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'Prefabs')
os.makedirs(A+'/Editor', exist_ok=True)
def load(n): return json.load(open(f'{A}/{n}.json'))
def touch_box(w,h,offset=None):
    c={"type":"BoxCollider2D","size":[w,h],"isTrigger":True}
    if offset: c["offset"]=offset
    return {"name":"TouchCollider","layer":"Touch","components":[c]}
def touch_circle(r):
    return {"name":"TouchCollider","layer":"Touch","components":[{"type":"CircleCollider2D","radius":r,"isTrigger":True}]}
def make(name, replace, add, touch, extra=None):
    p=load(name)
    comps=[c for c in p['components'] if c['type'] not in replace]
    comps+=add
    p['components']=comps
    p.setdefault('children',[]).append(touch)
    if extra: extra(p)
    json.dump(p, open(f'{A}/Editor/{name}.json','w'), indent=2)
LCO={"type":"LevelCreatorObject","scaleX":1,"scaleY":1}
def lco(t, **kw):
    d={"type":t,"scaleX":1,"scaleY":1}; d.update(kw); return d
make('Wall',['Wall'],[{"type":"Wall"},lco("LevelCreatorObject")],touch_box(1,0.6))
make('WallL',['Wall'],[{"type":"Wall"},lco("LevelCreatorObject")],{"name":"TouchCollider","layer":"Touch","components":[
  {"type":"BoxCollider2D","size":[2,0.6],"offset":[0.85,0],"isTrigger":True},{"type":"BoxCollider2D","size":[0.6,2],"offset":[0,0.85],"isTrigger":True}]})
make('WallT',['Wall'],[{"type":"Wall"},lco("LevelCreatorObject")],{"name":"TouchCollider","layer":"Touch","components":[
  {"type":"BoxCollider2D","size":[2.4,0.6],"isTrigger":True},{"type":"BoxCollider2D","size":[0.6,1.5],"offset":[0,-0.75],"isTrigger":True}]})
make('DestroyerWall',['DestroyerWall'],[lco("DestroyerWall_LevelCreator")],touch_box(1,0.6))
make('BreakableObstacle',['BreakableObstacle','Animator'],[lco("BreakableObstacle_LevelCreator")],touch_box(1,1))
make('MovingObstacle',['MovingObstacle'],[{"type":"Wall"},lco("MovingObstacle_LevelCreator")],touch_box(1.2,0.6))
make('RotatingObstacle',['RotatingObstacle'],[{"type":"Wall"},lco("RotatingObstacle_LevelCreator")],touch_box(2.4,0.6))
make('Hoop',[],[lco("Hoop_LevelCreator")],touch_box(1.6,0.6))
make('Portal',['Portal'],[lco("Portal_LevelCreator",circleCollider=".")],touch_circle(0.55))
make('Portal2',['Portal'],[lco("Portal_LevelCreator",circleCollider=".")],touch_circle(0.55))
# The coin: the game's body and look without its judging and result popup.
c=load('Coin')
c['components']=[x for x in c['components'] if x['type']!='Coin']+[lco("LevelCreatorObject")]
c['children']=[x for x in c['children'] if x['name']!='PopUp']+[touch_circle(0.55)]
json.dump(c, open(f'{A}/Editor/Coin.json','w'), indent=2)
t=load('Target')
t['components']=[x for x in t['components'] if x['type']!='Target']+[lco("Target_LevelCreator",move=False)]
t['children'].append(touch_box(2.2,2.2))
json.dump(t, open(f'{A}/Editor/Target.json','w'), indent=2)
s=load('Striker')
for x in s['components']:
    if x['type']=='Striker':
        x.clear(); x.update({"type":"Striker_LevelCreator","dottedLine":"dottedLine","filler":"PowerBar/filler","dragLimit":7})
json.dump(s, open(f'{A}/Editor/Striker.json','w'), indent=2)
